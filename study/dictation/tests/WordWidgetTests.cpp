/*
 * Widget tests for the sentence word strip and the word lookup panel, run in windows that are
 * shown on screen. StripWindow gives WordStrip three child widgets, for the sentence labels, the
 * tip and the gap lines; the tests check label names, twip-based layout through px, phrase
 * merging, wrapping and clicks. PanelWindow connects a WordPanel to a small Dictionary, a
 * WordPlayer over FakeAudioEngine, whose calls list records each audio step, and a WordSpeech
 * whose FakeSynthesiser writes silent WAVE files into a temporary program folder. Panel tests
 * check the shown entry, placement near screen edges, size changes, which sound file plays in
 * which order, and the addresses passed to an injected URL opener.
 */
#include "FakeAudioEngine.h"
#include "QtPrinters.h"
#include "Twips.h"
#include "WavFile.h"
#include "WordPanel.h"
#include "WordPlayer.h"
#include "WordSpeech.h"
#include "WordStrip.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMutex>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct StripWindow {
    QWidget window;
    QWidget* picture12 = new QWidget(&window);
    QWidget* picture13 = new QWidget(&window);
    QWidget* picture14 = new QWidget(&window);
    // The widgets are passed in the order sentence area, tip, gap area; the tests read gap-line
    // visibility against picture13 and the tip position from picture14.
    WordStrip strip{picture12, picture14, picture13};

    // panelWidthPx sets only the sentence area's width, which the wrapping test narrows to force
    // line breaks.
    explicit StripWindow(int panelWidthPx = 900) {
        window.resize(1200, 800);
        picture12->setGeometry(0, 0, panelWidthPx, 300);
        picture13->setGeometry(0, 400, 900, 300);
        picture14->setGeometry(40, 0, 200, 40);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// Starts at 1 to skip the template label at index 0, and leaves out labels hidden by a merged
// phrase.
QStringList visibleCaptions(const WordStrip& strip) {
    QStringList out;
    for (int i = 1; i < strip.count(); ++i)
        if (strip.wordLabel(i)->isVisibleTo(strip.wordLabel(i)->parentWidget()))
            out << strip.wordLabel(i)->text();
    return out;
}

} // namespace

TEST(WordStrip, OneLabelPerTokenWithWindowNames) {
    StripWindow w;
    w.strip.LayOutSentenceWords("Good morning, Tom.");
    // Words and separators alternate: "Good", " ", "morning", ", ", "Tom", "."; only the three
    // words are clickable.
    ASSERT_EQ(w.strip.count(), 7); // template + 6 tokens
    EXPECT_EQ(w.strip.wordLabel(0)->objectName(), "SenWordLabel_0");
    EXPECT_EQ(w.strip.wordLabel(3)->objectName(), "SenWordLabel_3");
    EXPECT_EQ(w.strip.gapLabel(3)->objectName(), "WriteWordLabel_3");
    EXPECT_EQ(w.strip.gapLine(3)->objectName(), "WriteWordLine_3");
    EXPECT_EQ(visibleCaptions(w.strip), QStringList({"Good", " ", "morning", ", ", "Tom", "."}));
    int clickable = 0;
    for (int i = 1; i < w.strip.count(); ++i)
        clickable += w.strip.isClickable(i);
    EXPECT_EQ(clickable, 3);
    // Left to right from the template's right edge, on one line.
    EXPECT_EQ(w.strip.wordLabel(1)->x(), w.strip.wordLabel(0)->x() + w.strip.wordLabel(0)->width());
    EXPECT_EQ(w.strip.wordLabel(2)->x(), w.strip.wordLabel(1)->geometry().right() + 1);
    // Gap lines are shown under words only: index 2 is the blank, index 3 is "morning".
    EXPECT_FALSE(w.strip.gapLine(2)->isVisibleTo(w.picture13));
    EXPECT_TRUE(w.strip.gapLine(3)->isVisibleTo(w.picture13));

    // The next layout replaces every label.
    w.strip.LayOutSentenceWords("in 1990");
    // Digits are not a word, so " 1990" becomes part of the separator and cannot be clicked.
    EXPECT_EQ(w.strip.count(), 3);
    EXPECT_EQ(visibleCaptions(w.strip), QStringList({"in", " 1990"}));
    EXPECT_FALSE(w.strip.isClickable(2));
}

TEST(WordStrip, MergedPhraseKeepsIndexes) {
    StripWindow w;
    w.strip.setPhraseList("$look at$at the$");
    // "Look at" matches the "look at" phrase regardless of case; label 1 carries the phrase, the
    // blank after it shrinks to 1 px and "at" stays as a hidden, unclickable label, so later
    // indexes keep their positions.
    w.strip.LayOutSentenceWords("Look at this.");
    EXPECT_EQ(w.strip.count(), 7);
    EXPECT_EQ(visibleCaptions(w.strip), QStringList({"Look at", " ", "this", "."}));
    EXPECT_TRUE(w.strip.isClickable(1));
    EXPECT_EQ(w.strip.wordLabel(2)->width(), 1);
    EXPECT_FALSE(w.strip.isClickable(3));
    // The underline runs under the whole phrase.
    QLabel* merged = w.strip.wordLabel(1);
    // The gap line of index 1 ends where the merged label ends, so it spans both words.
    EXPECT_EQ(w.strip.gapLine(1)->x() + w.strip.gapLine(1)->width(), merged->x() + merged->width());

    // With the overlapping phrases "look at" and "at the", the expected captions are "look at", "
    // ", "book" only.
    w.strip.LayOutSentenceWords("look at the book");
    EXPECT_EQ(visibleCaptions(w.strip), QStringList({"look at", " ", "book"}));
}

TEST(WordStrip, WrapsAtTheMarginAndPlacesTheTip) {
    for (int width : {900, 400, 200}) {
        StripWindow w(width);
        w.strip.LayOutSentenceWords(
            "The quick brown fox jumps over the lazy dog near the river bank.");
        int lines = 1;
        // A label lower than the one before starts a new line; such a line must begin with a word
        // and sit one label height plus px(45) below.
        for (int i = 2; i < w.strip.count(); ++i) {
            QLabel* l = w.strip.wordLabel(i);
            if (l->y() > w.strip.wordLabel(i - 1)->y()) {
                ++lines;
                EXPECT_TRUE(w.strip.isClickable(i)) << "only words wrap";
                EXPECT_EQ(l->y(), w.strip.wordLabel(i - 1)->y() +
                                      w.strip.wordLabel(i - 1)->height() + px(45));
            }
        }
        // At 900 px the sentence may fit on one line, so only the narrower widths must wrap.
        if (width < 900) {
            EXPECT_GT(lines, 1) << width;
        }
        QLabel* last = w.strip.wordLabel(w.strip.count() - 1);
        // The tip moves to px(90) below the last label while keeping its x of 40.
        EXPECT_EQ(w.picture14->y(), last->y() + last->height() + px(90)) << width;
        EXPECT_EQ(w.picture14->x(), 40);
    }
}

TEST(WordStrip, ClickOnWordAsksForLookupSeparatorIgnored) {
    StripWindow w;
    w.strip.LayOutSentenceWords("Good morning, Tom.");
    QSignalSpy spy(&w.strip, &WordStrip::wordClicked);
    // Label 4 is the ", " separator: no signal is emitted and the tip stays put.
    QTest::mouseClick(w.strip.wordLabel(4), Qt::LeftButton); // ", "
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(w.picture14->x(), 40);
    QTest::mouseClick(w.strip.wordLabel(3), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "morning");
    // A word click emits the word's text and moves the tip to the fixed hidden x.
    EXPECT_EQ(w.picture14->x(), px(WordStrip::kTipHiddenLeftTwips));
}

TEST(WordStrip, SentenceWithoutLettersHasNothingToClick) {
    StripWindow w;
    w.strip.LayOutSentenceWords("1990.");
    // A sentence with no letters becomes one unclickable token, and an empty sentence also leaves
    // a single label after the template.
    EXPECT_EQ(w.strip.count(), 2);
    EXPECT_FALSE(w.strip.isClickable(1));
    w.strip.LayOutSentenceWords("");
    EXPECT_EQ(w.strip.count(), 2);
    EXPECT_FALSE(w.strip.isClickable(1));
}

namespace {

// Speech without espeak-ng: a short silent WAVE file, and the words asked.
class FakeSynthesiser : public WordSynthesiser {
public:
    // The list and the lock belong to PanelWindow; the lock is held while appending so asked() can
    // read the list while synthesis runs.
    explicit FakeSynthesiser(QStringList* asked, QMutex* lock) : asked_(asked), lock_(lock) {}
    bool prepare() override { return true; }
    bool synthesise(const QString& text, const QString& path) override {
        {
            QMutexLocker hold(lock_);
            asked_->append(text);
        }
        WavFile::Pcm pcm;
        pcm.sampleRate = 22050;
        pcm.channels = 1;
        // 200 zero bytes at 22050 Hz mono make a short silent file that WavFile::read must accept
        // later.
        pcm.samples = QByteArray(200, '\0');
        return WavFile::write(path, pcm);
    }

private:
    QStringList* asked_;
    QMutex* lock_;
};

// Members are built in declaration order, so the folder, engine, player, lock, word list and
// speech exist before the panel that uses them, and are destroyed after it.
struct PanelWindow {
    QTemporaryDir dir;
    QWidget window;
    QWidget* wordPicture = new QWidget(&window);
    FakeAudioEngine engine;
    WordPlayer player{&engine};
    QMutex askedLock;
    QStringList askedWords;
    WordSpeech speech{std::make_unique<FakeSynthesiser>(&askedWords, &askedLock)};
    // The very long headword lets LongHeadwordWidensPanelShortOneRestoresIt push the link past the
    // design width.
    Dictionary dictionary{"$hello[hə'ləʊ]int. 你好$run[rʌn]v. 跑$look at[]看$" +
                          QString("pneumonoultramicroscopicsilicovolcanoconiosisandmore") +
                          "[x]n. 长词$"};
    WordPanel panel{wordPicture, &dictionary, &player, ProgramFolder(dir.path())};
    QList<QUrl> opened;

    PanelWindow() {
        window.resize(1000, 700);
        // Addresses are recorded instead of opened, so the tests can check them.
        panel.setUrlOpener([this](const QUrl& u) { opened << u; });
        panel.setWordSpeech(&speech);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QPoint global(int x, int y) const { return window.mapToGlobal(QPoint(x, y)); }
    QStringList asked() {
        QMutexLocker hold(&askedLock);
        return askedWords;
    }
    // Writes an empty file at the relative path; the tests only check which path the fake engine
    // is asked to open.
    void addRecording(const QString& relative) {
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

} // namespace

TEST(WordPanel, ShowsEntryInDictionaryForm) {
    PanelWindow w;
    w.panel.openForWord("Hello", w.global(100, 100));
    EXPECT_TRUE(w.wordPicture->isVisible());
    EXPECT_EQ(w.panel.headwordLabel()->text(), "hello");
    EXPECT_EQ(w.panel.phoneticLabel()->text(), QStringLiteral("hə'ləʊ"));
    EXPECT_EQ(w.panel.phoneticLabel()->font().family(), "DejaVu Sans");
    EXPECT_EQ(w.panel.meaningLabel()->text(), QStringLiteral("int. 你好"));
    EXPECT_EQ(w.panel.linkLabel()->text(), QStringLiteral("<词典>"));
    // The link is placed 90 twips right of the headword's right edge, converted through twips and
    // back to px.
    EXPECT_EQ(w.panel.linkLabel()->x(),
              px(twips(w.panel.headwordLabel()->x() + w.panel.headwordLabel()->width()) + 90));
}

TEST(WordPanel, PlacementNearTheEdges) {
    PanelWindow w;
    // The expected numbers count 15 twips per pixel (100 px = 1500); e.g. at x 950 = 14250 twips
    // the panel does not fit to the right and opens at 14250 - 2295.
    const int panelW = px(WordPanel::kDesignWidthTwips), panelH = px(WordPanel::kDesignHeightTwips);
    struct Row {
        int x, y;
        int left, top;
    } rows[] = {
        {100, 100, px(1500 + 230), px(1500 + 230)},           // right of and below the pointer
        {950, 100, px(14250 - 2295), px(1500 + 230)},         // opens to the left
        {100, 650, px(1500 + 230), px(9750 - 210 - 1350)},    // opens above
        {990, 690, px(14850 - 2295), px(10350 - 210 - 1350)}, // both
    };
    for (const Row& r : rows) {
        w.panel.LookUpWord("hello", w.global(r.x, r.y));
        EXPECT_EQ(w.wordPicture->pos(), QPoint(r.left, r.top)) << r.x << "," << r.y;
        EXPECT_EQ(w.wordPicture->size(), QSize(panelW, panelH));
    }
}

TEST(WordPanel, LongHeadwordWidensPanelShortOneRestoresIt) {
    PanelWindow w;
    w.panel.LookUpWord("pneumonoultramicroscopicsilicovolcanoconiosisandmore", w.global(10, 10));
    QLabel* link = w.panel.linkLabel();
    const int linkRight = twips(link->x() + link->width());
    // The long headword must push the link past the design width minus the 75-twip margin; the
    // panel then widens to the link's right edge plus 75, and the frame follows.
    ASSERT_GT(linkRight, WordPanel::kDesignWidthTwips - 75);
    EXPECT_EQ(w.wordPicture->width(), px(linkRight + 75));
    EXPECT_EQ(w.panel.frame()->width(), w.wordPicture->width());
    w.panel.LookUpWord("run", w.global(10, 10));
    // A short headword afterwards brings the panel back to its design width.
    EXPECT_EQ(w.wordPicture->width(), px(WordPanel::kDesignWidthTwips));
    EXPECT_EQ(w.panel.frame()->width(), w.wordPicture->width());
    EXPECT_LE(link->x() + link->width(), w.wordPicture->width());
}

TEST(WordPanel, FallbackPlaysBaseFormAndOpensItsPage) {
    PanelWindow w;
    w.addRecording("Word/r/run.wav");
    w.panel.openForWord("running", w.global(100, 100));
    EXPECT_EQ(w.panel.headwordLabel()->text(), "run");
    EXPECT_EQ(w.panel.linkLabel()->x(),
              px(twips(w.panel.headwordLabel()->x() + w.panel.headwordLabel()->width()) + 110));
    // "running" resolves to "run", so run's recording plays and the link uses the 110 fallback
    // gap.
    EXPECT_EQ(w.engine.calls, QStringList({"open:" + w.dir.path() + "/Word/r/run.wav", "play"}));

    const QPoint linkAt = w.panel.linkLabel()->pos();
    // Pressing moves the link 1 px right and down, and releasing puts it back; each press and
    // release opens the page once, which gives two addresses.
    for (int i = 0; i < 2; ++i) {
        QTest::mousePress(w.panel.linkLabel(), Qt::LeftButton);
        EXPECT_EQ(w.panel.linkLabel()->pos(), linkAt + QPoint(1, 1));
        QTest::mouseRelease(w.panel.linkLabel(), Qt::LeftButton);
        EXPECT_EQ(w.panel.linkLabel()->pos(), linkAt);
    }
    ASSERT_EQ(w.opened.size(), 2);
    // The address uses the headword shown, "run", not the clicked "running".
    EXPECT_EQ(w.opened[0].toString(), WordPanel::onlineDictionaryBase() + "run");
}

TEST(WordPanel, NotFoundStopsPreviousSoundAndTriesItsOwnFile) {
    PanelWindow w;
    w.addRecording("Word/h/hello.wav");
    w.panel.openForWord("hello", w.global(100, 100));
    w.engine.calls.clear();
    QSignalSpy made(&w.speech, &WordSpeech::ready);
    w.panel.openForWord("xyz", w.global(100, 100));
    EXPECT_EQ(w.panel.headwordLabel()->text(), "xyz");
    EXPECT_EQ(w.panel.meaningLabel()->text(), QStringLiteral("<没找到!>"));
    EXPECT_TRUE(w.panel.phoneticLabel()->text().isEmpty());
    // Stopped, then the missing \Word\x\xyz.wav is silent until its speech is made.
    EXPECT_EQ(w.engine.calls, QStringList({"pause", "close"}));
    ASSERT_TRUE(made.wait(5000));
    EXPECT_EQ(
        w.engine.calls,
        QStringList({"pause", "close", "open:" + w.dir.path() + "/Word/x/synth/xyz.wav", "play"}));
}

TEST(WordSpeech, WordWithoutRecordingPlaysItsSpeechKeptBesideTheRecordings) {
    PanelWindow w;
    QSignalSpy made(&w.speech, &WordSpeech::ready);
    w.panel.openForWord("Hello", w.global(100, 100));
    // The previous word is silenced at once; the speech plays when made.
    EXPECT_EQ(w.engine.calls, QStringList({"close"}));
    ASSERT_TRUE(made.wait(5000));
    const QString cached = w.dir.path() + "/Word/h/synth/hello.wav";
    // The synthesiser gets the lower-case headword that the panel shows, not the clicked "Hello".
    EXPECT_EQ(w.asked(), QStringList({"hello"})); // the headword, as the panel shows it
    EXPECT_EQ(w.engine.calls, QStringList({"close", "open:" + cached, "play"}));
    EXPECT_TRUE(WavFile::read(cached).has_value());

    // The next click plays the kept speech without asking again.
    w.engine.calls.clear();
    w.panel.openForWord("hello", w.global(100, 100));
    // The second click finds the kept file and plays it without calling the synthesiser again.
    EXPECT_EQ(w.engine.calls, QStringList({"open:" + cached, "play"}));
    EXPECT_EQ(w.asked().size(), 1);
}

TEST(WordSpeech, ARecordingAlwaysWins) {
    PanelWindow w;
    w.addRecording("Word/h/synth/hello.wav");
    w.addRecording("Word/h/hello.wav");
    w.panel.openForWord("hello", w.global(100, 100));
    // With both a recording and a synthesised file present, the recording plays and nothing is
    // synthesised.
    EXPECT_EQ(w.engine.calls, QStringList({"open:" + w.dir.path() + "/Word/h/hello.wav", "play"}));
    EXPECT_TRUE(w.asked().isEmpty());
}

TEST(WordSpeech, SpeechOfAWordNoLongerShownStaysSilent) {
    PanelWindow w;
    w.addRecording("Word/r/run.wav");
    QSignalSpy made(&w.speech, &WordSpeech::ready);
    w.panel.openForWord("hello", w.global(100, 100));
    w.panel.openForWord("run", w.global(100, 100)); // before hello's speech is made
    ASSERT_TRUE(made.wait(5000));
    // hello's speech finishes after "run" was shown, so only run's recording plays.
    EXPECT_EQ(w.engine.calls,
              QStringList({"close", "open:" + w.dir.path() + "/Word/r/run.wav", "play"}));
    // Hiding the panel drops a pending word too.
    w.engine.calls.clear();
    w.panel.openForWord("look at", w.global(100, 100));
    w.panel.hidePanel();
    ASSERT_TRUE(made.wait(5000));
    // After hidePanel, the finished speech for "look at" is not played; only the close remains.
    EXPECT_EQ(w.engine.calls, QStringList({"close"}));
}

TEST(WordPanel, PhraseAddressEscapesOnlyTheBlank) {
    PanelWindow w;
    w.panel.openForWord("look at", w.global(100, 100));
    EXPECT_EQ(w.panel.headwordLabel()->text(), "look at");
    // Calls the link's press and release handlers directly instead of sending mouse events.
    w.panel.WebWordFindLabel_MouseDown();
    w.panel.WebWordFindLabel_MouseUp();
    ASSERT_EQ(w.opened.size(), 1);
    // Only the blank in the phrase is escaped as %20 in the address.
    EXPECT_EQ(w.opened[0].toEncoded(), (WordPanel::onlineDictionaryBase() + "look%20at").toUtf8());
}

namespace {

QString lines(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("n. 第%1个意思").arg(i);
    // n numbered meaning lines joined by "\r\n", to give a meaning of known height.
    return out.join("\r\n");
}

} // namespace

TEST(WordPanel, MeaningIsShownWholeGrowingToALimitThenScrolling) {
    PanelWindow w;
    // A local dictionary is swapped in; the last line restores the window's own one so the panel
    // no longer points at d when d, declared after w, is destroyed first.
    const Dictionary d("$short[]n. 短$eight[]" + lines(8) + "$many[]" + lines(60) + "$");
    w.panel.setDictionary(&d);
    QScrollArea* box = w.panel.meaningBox();
    QLabel* meaning = w.panel.meaningLabel();

    w.panel.openForWord("short", w.global(100, 100));
    EXPECT_EQ(w.wordPicture->height(), px(WordPanel::kDesignHeightTwips));

    // Eight lines: the whole text fits, the panel grew to hold it.
    w.panel.openForWord("eight", w.global(100, 100));
    // needed is the label height for the viewport's width; eight lines need more than px(435).
    const int needed = meaning->heightForWidth(box->viewport()->width());
    EXPECT_GT(needed, px(435));
    EXPECT_GE(box->height(), needed);
    EXPECT_GE(meaning->height(), needed);
    // The panel ends 45 twips below the meaning box, and the frame keeps the same height.
    EXPECT_EQ(w.wordPicture->height(), box->geometry().bottom() + 1 + px(45));
    EXPECT_EQ(w.panel.frame()->height(), w.wordPicture->height());
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);

    // Sixty lines: the box stops at its limit and scrolls to the rest.
    w.panel.openForWord("many", w.global(100, 100));
    // Sixty lines stop the box at its maximum height, leave scrolling for the rest and start at
    // the top.
    EXPECT_EQ(box->height(), px(WordPanel::kMeaningMaxHeightTwips));
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_GT(meaning->height(), box->height());

    // Back to a short meaning: back to the design size.
    w.panel.openForWord("short", w.global(100, 100));
    // A short meaning afterwards brings the panel back to its design height.
    EXPECT_EQ(w.wordPicture->height(), px(WordPanel::kDesignHeightTwips));
    w.panel.setDictionary(&w.dictionary);
}
