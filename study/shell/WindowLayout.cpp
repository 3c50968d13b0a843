/*
 * Lays the study window out for a given client size in twips. It also gives the taskbar height and
 * the window size a screen's work area allows. tcp resizes the form, then stretches the content
 * frame. Every other widget is placed from the content frame's edges, from Line2's height Y, or
 * from widgets already placed, so the order of its steps matters.
 */
#include "WindowLayout.h"

#include "Twips.h"
#include "Ui.h"

#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {
int bottom(const QWidget* w) {
    return Ui::top(w) + Ui::height(w);
}
int right(const QWidget* w) {
    return Ui::left(w) + Ui::width(w);
}
} // namespace

int GetTaskbarHeight(const QRect& screen, const QRect& workArea) {
    const int screenHeight = screen.height();
    // The work area's bottom is measured from the screen's top, so the result is in pixels. For
    // example, a 1920×1080 screen with a work area 1040 high gives 1080 − 1040 = 40.
    const int workBottom = workArea.y() + workArea.height() - screen.y();
    return int(std::lround(double(screenHeight - workBottom)));
}

int GetTaskbarHeight(const QScreen* screen) {
    // A null screen counts as having no taskbar.
    if (!screen) return 0;
    return GetTaskbarHeight(screen->geometry(), screen->availableGeometry());
}

QSize windowTwips(const QRect& screen, const QRect& workArea) {
    // The taskbar's pixels are multiplied by 15 and subtracted, so a 40-pixel taskbar takes 600
    // off the height.
    return QSize(twips(screen.width()),
                 twips(screen.height()) - 15 * GetTaskbarHeight(screen, workArea));
}

void tcp(const WindowLayout& l, int W, int H) {
    l.form->resize(px(W), px(H));

    // The content frame and the rules.
    QWidget* C = l.Label7_6;
    // The content frame keeps its top-left corner and stretches to 130 from the right edge and 390
    // from the bottom.
    Ui::resize(C, W - Ui::left(C) - 130, H - Ui::top(C) - 390);
    const int cl = Ui::left(C), ct = Ui::top(C), cw = Ui::width(C), ch = Ui::height(C);
    l.Line1->setLine(l.Line1->x1(), l.Line1->y1(), W, l.Line1->y2());
    const int Y = l.Line2->y1();
    l.Line2->setLine(l.Line2->x1(), Y, cl + cw - 15, Y);
    Ui::setWidth(l.Label36, cw - 30);
    Ui::setWidth(l.Label7_13, cw - (Ui::left(l.Label7_13) - cl) - 30);

    // Window buttons and the right-hand pictures.
    Ui::setLeft(l.Command17_0, W - 420);
    Ui::setLeft(l.Command17_1, W - 715);
    Ui::setLeft(l.Image4, W - 705);
    for (QWidget* w : {l.Image7, l.Image8})
        Ui::setLeft(w, W - Ui::width(w));
    // Frame6 stops 90 short of the ornament, and each rule inside it ends 80 short of the frame's
    // new width, as in WindowChrome.
    Ui::setWidth(l.Frame6, W - Ui::width(l.Image7) - 90);
    for (auto* rule : l.Frame6->findChildren<LineWidget*>())
        rule->setLine(rule->x1(), rule->y1(), Ui::width(l.Frame6) - 80, rule->y2());

    // Side panels at the bottom right.
    for (QWidget* w : {l.Frame4, l.Frame12})
        Ui::move(w, W - Ui::width(w) - 250, H - Ui::height(w) - 530);
    // Frame21 is placed from Frame12's new position, so it must follow the loop above.
    Ui::move(l.Frame21, Ui::left(l.Frame12) - Ui::width(l.Frame21) - 120, Ui::top(l.Frame12) - 90);
    Ui::setLeft(l.Frame13, W - Ui::width(l.Frame13) - 400);
    Ui::setLeft(l.Command16, cl + cw - 185 - Ui::width(l.Command16));
    // The button rows share the speed choice's line.
    for (QWidget* w : {l.Frame5, l.Frame11, l.Label13})
        Ui::setTop(w, Ui::top(l.Frame4));

    // The sentence-study area: three bands with proportional gaps.
    const double A = H - Y - 775;
    // The bands and gaps scale with the height left below Y. For example, H = 9000 and Y = 1500
    // give A = 6725, U ≈ 395 and B = 1807. Shape1's top is then 1895, and the three bands with
    // their three gaps take about 6607 of the 6725.
    const double U = 0.0588 * A;
    const int B = int(0.2688 * A);
    const int bandWidth = cw - 370;
    QWidget* shape1 = l.Shape1;
    QWidget* shape2 = l.Shape2;
    QWidget* shape3 = l.Shape3;
    Ui::setTop(shape1, int(Y + U));
    Ui::resize(shape1, bandWidth, B);
    for (QWidget* w : {l.Frame7, l.Check1})
        Ui::setTop(w, int(Y + 0.31 * U));
    const int textWidth = bandWidth - 300;
    Ui::setTop(l.Label1, Ui::top(shape1) + 110);
    Ui::resize(l.Label1, textWidth, B - 100);
    Ui::setTop(l.Label39, Ui::top(shape1) + 110);
    Ui::resize(l.Label39, textWidth, B - 160);
    Ui::setTop(l.Picture12, Ui::top(shape1) + 15);
    Ui::resize(l.Picture12, bandWidth - 30, B - 30);
    // Each band's top comes from the bottom of the one above, so each band must be resized before
    // the next is placed.
    Ui::setTop(shape2, int(bottom(shape1) + U));
    Ui::resize(shape2, bandWidth, B);
    for (QWidget* w : {l.Frame8, l.Check2})
        Ui::setTop(w, int(bottom(shape1) + 0.31 * U));
    QWidget* label2 = l.Label2;
    Ui::setTop(label2, Ui::top(shape2) + 170);
    Ui::setWidth(label2, textWidth);
    Ui::setTop(l.Label40, Ui::top(shape2) + 170);
    Ui::resize(l.Label40, textWidth, Ui::height(label2));
    // Label41 is placed under Label2 using Label2's current height, which this function does not
    // change.
    Ui::setTop(l.Label41, bottom(label2) + 105);
    Ui::setWidth(l.Label41, textWidth);
    Ui::setTop(shape3, int(bottom(shape2) + U));
    Ui::resize(shape3, bandWidth, B);
    const int captionTop = int(bottom(shape2) + 0.3 * U);
    for (QWidget* w : {l.Label7_2, l.Image18})
        Ui::setTop(w, captionTop);
    Ui::setTop(l.Label26, captionTop - 45);
    Ui::move(l.Frame14, right(shape1) - Ui::width(l.Frame14), captionTop);
    Ui::setTop(l.Text2, Ui::top(shape3) + 60);
    Ui::resize(l.Text2, textWidth, B - 90);
    Ui::setLeft(l.Frame2, right(shape1) - Ui::width(l.Frame2));

    // Whole-text viewport.
    QWidget* viewport = l.Picture5;
    Ui::place(viewport, cl + 15, Y + 15, cw - 30, ch - 515);
    const int vw = Ui::width(viewport), vh = Ui::height(viewport);
    Ui::place(l.Picture2, 0, 0, vw - 280, vh);
    QWidget* up = l.Command32;
    Ui::setLeft(up, vw - 255);
    Ui::setLeft(l.Image33, Ui::left(up));
    Ui::setLeft(l.Image32, Ui::left(up) - 15);
    Ui::setHeight(l.Image32, vh - 510);
    Ui::move(l.Command33, vw - 255, vh - 255);

    // Compare panel: under the title strip, down to where the content frame ends.
    QWidget* panel = l.Picture4;
    // The panel's height is chosen so that its bottom falls 30 above the content frame's bottom.
    Ui::place(panel, cl + 15, Y + 15, cw - 30, ct + ch - 30 - (Y + 15));
    Ui::setWidth(l.Label7_11, Ui::width(panel) - 250);
    const int toggleTop = bottom(l.Label7_11) + 150;
    for (QWidget* w : {l.Check4, l.Label24})
        Ui::setTop(w, toggleTop);
    Ui::setTop(l.Image13, toggleTop + (300 - 195) / 2);

    // Lesson list down to the bottom of the content frame.
    Ui::setHeight(l.Picture6, ct + ch - Ui::top(l.Picture6));
    Ui::setHeight(l.List1, Ui::height(l.Picture6));

    // Picture8 is centred on the window.
    Ui::move(l.Picture8, W / 2 - Ui::width(l.Picture8) / 2, H / 2 - Ui::height(l.Picture8) / 2);
}
