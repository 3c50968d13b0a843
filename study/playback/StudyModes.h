#pragma once

#include "StudySession.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>

class ClickLabel;
class LineWidget;
class QLabel;
class QWidget;
class SentencePresenter;
class StudyPanels;

// The view of the six study modes and the tab bar: eight tabs (six modes, the
// companion program and the homepage). A tab click goes to the session; when
// the session has applied a mode (cc), this shows the panels, title and hint
// of that mode. Owns the tab pictures, captions and click areas, the
// selection and hover rectangles, the content frame with its title strip,
// and the mode title and hint.
class StudyModes : public QObject {
    Q_OBJECT
public:
    StudyModes(QWidget* form, StudySession* session, SentencePresenter* presenter,
               StudyPanels* panels, QWidget* playbackStrip, QWidget* speedChoice);

    // How a mode treats a panel: 'S' show, 'H' hide, '-' untouched,
    // 'E' by the English display choice (Check1), 'M' the reverse of it.
    struct Rule {
        QWidget* panel;
        std::array<char, 6> byMode; // modes 1, 8, 2, 3, 4, 5
    };
    const QList<Rule>& table() const { return rules_; }
    static int column(StudyMode mode); // index into Rule::byMode
    static QString title(StudyMode mode);
    static QString hint(StudyMode mode);

    ClickLabel* tab(int k) const { return tabs_[k]; } // Label14(k), k = 1..8
    QLabel* titleLabel() const { return title_; }     // Label7(12)
    QLabel* hintLabel() const { return hint_; }       // Label7(13)
    QLabel* contentFrame() const { return content_; } // Label7(6)
    QLabel* strip() const { return strip_; }          // Label36
    LineWidget* rule() const { return line2_; }       // Line2
    const std::array<LineWidget*, 4>& selectionLines() const { return selection_; }
    const std::array<LineWidget*, 4>& hoverLines() const { return hover_; }
    // The static captions of the tab bar and the strip: Label7(k).
    QList<QLabel*> captions() const { return captions_ + QList<QLabel*>{title_, hint_}; }

public slots:
    // Applies the current mode again (a lesson load): the session's cc.
    void cc();
    // Shows what `mode` shows: panels, title, hint, focus, row style.
    void showMode(StudyMode mode);
    // Tab click, k = 1..8.
    void Label14_MouseUp(int k);
    void Label14_MouseMove(int k);
    // Pointer over the window background.
    void Form_MouseMove();
    void hideHoverLines();

signals:
    void companionRequested();
    void homepageRequested();
    // Modes 2, 3 and 4 style the whole-text rows.
    void rowStyleRequested(StudyMode mode);

private:
    void buildContentFrame(QWidget* form);
    void buildTabs(QWidget* form);
    void buildTable();
    void outline(const std::array<LineWidget*, 4>& lines, const QWidget* area);
    void applyTable(StudyMode mode);
    void applyStripColours();

    QWidget* form_;
    StudySession* session_;
    SentencePresenter* presenter_;
    StudyPanels* panels_;
    QWidget* playbackStrip_; // Frame2
    QWidget* speedChoice_;   // Frame4
    QList<Rule> rules_;
    QList<QLabel*> captions_;
    std::array<ClickLabel*, 9> tabs_{};
    std::array<LineWidget*, 4> selection_{};
    std::array<LineWidget*, 4> hover_{};
    QLabel* title_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* content_ = nullptr;
    QLabel* strip_ = nullptr;
    LineWidget* line2_ = nullptr;
};
