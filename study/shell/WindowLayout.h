#pragma once

#include <QRect>

class LineWidget;
class QScreen;
class QWidget;

// The taskbar height in pixels: the screen height minus the bottom edge of the
// desktop work area. 0 when the taskbar is not at the bottom.
int GetTaskbarHeight(const QRect& screen, const QRect& workArea);
int GetTaskbarHeight(const QScreen* screen);

// The widgets tcp moves, named after the window's controls. The window that
// built them hands them over; none may be null.
struct WindowLayout {
    QWidget* form = nullptr;

    // The content frame, the header rule, the title rule, the title strip
    // and the hint beside the title.
    QWidget* Label7_6 = nullptr;
    LineWidget* Line1 = nullptr;
    LineWidget* Line2 = nullptr;
    QWidget* Label36 = nullptr;
    QWidget* Label7_13 = nullptr;

    // The window buttons, the emblem, the header corner and the lesson strip
    // with its ornament.
    QWidget* Command17_0 = nullptr;
    QWidget* Command17_1 = nullptr;
    QWidget* Image4 = nullptr;
    QWidget* Image7 = nullptr;
    QWidget* Image8 = nullptr;
    QWidget* Frame6 = nullptr;

    // The panels at the bottom right and the button rows on the speed
    // choice's line.
    QWidget* Frame4 = nullptr;
    QWidget* Frame12 = nullptr;
    QWidget* Frame21 = nullptr;
    QWidget* Frame13 = nullptr;
    QWidget* Command16 = nullptr;
    QWidget* Frame5 = nullptr;
    QWidget* Frame11 = nullptr;
    QWidget* Label13 = nullptr;

    // The three bands of sentence study and what lies on them.
    QWidget* Shape1 = nullptr;
    QWidget* Shape2 = nullptr;
    QWidget* Shape3 = nullptr;
    QWidget* Frame7 = nullptr;
    QWidget* Check1 = nullptr;
    QWidget* Label1 = nullptr;
    QWidget* Label39 = nullptr;
    QWidget* Picture12 = nullptr;
    QWidget* Frame8 = nullptr;
    QWidget* Check2 = nullptr;
    QWidget* Label2 = nullptr;
    QWidget* Label40 = nullptr;
    QWidget* Label41 = nullptr;
    QWidget* Label7_2 = nullptr;
    QWidget* Image18 = nullptr;
    QWidget* Label26 = nullptr;
    QWidget* Frame14 = nullptr;
    QWidget* Text2 = nullptr;
    QWidget* Frame2 = nullptr;

    // The whole-text viewport, its page and its scroll bar.
    QWidget* Picture5 = nullptr;
    QWidget* Picture2 = nullptr;
    QWidget* Command32 = nullptr;
    QWidget* Image33 = nullptr;
    QWidget* Image32 = nullptr;
    QWidget* Command33 = nullptr;

    // The compare panel, its frame and its Chinese toggle.
    QWidget* Picture4 = nullptr;
    QWidget* Label7_11 = nullptr;
    QWidget* Check4 = nullptr;
    QWidget* Label24 = nullptr;
    QWidget* Image13 = nullptr;

    // The lesson list and the results panel.
    QWidget* Picture6 = nullptr;
    QWidget* List1 = nullptr;
    QWidget* Picture8 = nullptr;
};

// Stretches the designed window to W x H twips: right-anchored elements keep
// their distance from the right edge, the sentence-study area divides the free
// height into three bands, and the panels follow the content frame.
void tcp(const WindowLayout& layout, int W, int H);
// The window size tcp uses for a screen: its width, and its height above the
// taskbar, both in twips.
QSize windowTwips(const QRect& screen, const QRect& workArea);
