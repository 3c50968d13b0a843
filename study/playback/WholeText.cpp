/*
 * Builds the whole-text parts: the rows inside the panels' Picture2 frame, the scroll controller,
 * the panel that ties session, rows and scroll to the notifier and sounds, and the AutoRead
 * reader. When a StudyModes object is given, its row-style requests reach the panel, and a pointer
 * over the list hides its hover lines. The scroll's key-sink request gives focus to the hidden
 * Combo4.
 */
#include "WholeText.h"

#include "StudyModes.h"
#include "StudyPanels.h"
#include "StudySession.h"
#include "WholeTextAutoRead.h"
#include "WholeTextPanel.h"
#include "WholeTextRows.h"
#include "WholeTextScroll.h"

#include <QComboBox>
#include <QFrame>

WholeText::WholeText(StudySession* session, StudyPanels* panels, StudyModes* modes,
                     Notifier* notifier, InterfaceSounds* sounds, ProgramFolder folder)
    : QObject(panels), session_(session) {
    rows_ = new WholeTextRows(panels->Picture2);
    scroll_ = new WholeTextScroll(panels);
    panel_ =
        new WholeTextPanel(session, panels, rows_, scroll_, notifier, sounds, std::move(folder));
    reader_ = new AutoRead(session, panels, panel_, scroll_);
    if (modes) connect(modes, &StudyModes::rowStyleRequested, panel_, &WholeTextPanel::applyStyle);
    if (modes)
        connect(panel_, &WholeTextPanel::pointerOverList, modes, &StudyModes::hideHoverLines);
    connect(scroll_, &WholeTextScroll::focusKeySink, panels->Combo4,
            [c = panels->Combo4] { c->setFocus(); });
}

void WholeText::loadRows(QStringView lessonText) {
    // Cleared so that reading a new lesson does not go on from the old lesson's row. The height
    // that the row builder returns sizes the list.
    session_->ReadRow = 0;
    scroll_->setListHeight(rows_->build(lessonText));
}
