#pragma once

#include "Dictionary.h"
#include "ProgramFolder.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <functional>

#include <memory>

class QFrame;
class QLabel;
class QScrollArea;
class QWidget;
class WordPlayer;
class WordSpeech;

// The word panel WordPicture: a clicked word's dictionary entry (headword in
// the dictionary's own form, phonetics, meaning) next to the pointer, the
// word's recording, and the link "<词典>" to the word's online page.
// The panel's child controls keep their window names: WordShape,
// WordEnglishTextLabel, WordPronTextLabel, WordChineseTextLabel,
// WebWordFindLabel. Placement is relative to the panel's parent widget.
class WordPanel : public QObject {
    Q_OBJECT
public:
    // `dictionary` and `player` are not owned and may be null (nothing is
    // found / nothing plays).
    WordPanel(QWidget* wordPicture, const Dictionary* dictionary, WordPlayer* player,
              ProgramFolder folder, QObject* parent = nullptr);
    ~WordPanel() override;

    void setDictionary(const Dictionary* dictionary) { dictionary_ = dictionary; }
    // Speech for headwords without a recording (not owned). Without one the
    // panel makes its own espeak-ng speech at the first word that needs it.
    void setWordSpeech(WordSpeech* speech);
    // How the online page is opened; QDesktopServices::openUrl by default.
    void setUrlOpener(std::function<void(const QUrl&)> opener) { openUrl_ = std::move(opener); }

    // The online English-Chinese dictionary; a word's page is this base
    // followed by the word.
    static QString onlineDictionaryBase();
    static QUrl onlineDictionaryAddress(const QString& headword);

    QWidget* panel() const { return picture_; }
    QLabel* headwordLabel() const { return english_; }
    QLabel* phoneticLabel() const { return pron_; }
    QLabel* meaningLabel() const { return chinese_; }
    // The meaning's box: it grows with the meaning up to kMeaningMaxHeightTwips
    // and scrolls beyond.
    QScrollArea* meaningBox() const { return meaningBox_; }
    QLabel* linkLabel() const { return link_; }
    QFrame* frame() const { return shape_; }
    const WordLookup& lastLookup() const { return last_; }

    static constexpr int kDesignWidthTwips = 2295;
    static constexpr int kDesignHeightTwips = 1350;
    static constexpr int kMeaningMaxHeightTwips = 3600; // about 14 lines

public slots:
    // The word click: look the word up, show the panel, play the headword.
    void openForWord(const QString& word, const QPoint& globalPos);
    // Fills, sizes and places the panel for WordToLookUp.
    void LookUpWord(const QString& word, const QPoint& globalPos);
    void WordSoundOpen();
    void WordSoundStop();
    void WebWordFindLabel_MouseDown();
    void WebWordFindLabel_MouseUp();
    void hidePanel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const WordLookup& lookup);
    void fitMeaning();
    void placeAt(const QPoint& globalPos);
    WordSpeech* speech();
    void speechReady(const QString& path);

    QWidget* picture_;
    const Dictionary* dictionary_;
    WordPlayer* player_;
    ProgramFolder folder_;
    std::function<void(const QUrl&)> openUrl_;
    QFrame* shape_;
    QLabel* english_;
    QLabel* pron_;
    QLabel* chinese_;
    QLabel* link_;
    QScrollArea* meaningBox_;
    WordSpeech* speech_ = nullptr;
    std::unique_ptr<WordSpeech> ownSpeech_;
    QString pendingSpeech_; // the file a click waits for
    WordLookup last_;
};
