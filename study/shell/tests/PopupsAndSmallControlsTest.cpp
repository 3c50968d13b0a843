// Small controls and popups as the learner sees them, drawn with the
// window's own style sheet: what matters is what ends up on screen.
#include "LessonChooser.h"
#include "StudyModes.h"
#include "StudyPanels.h"
#include "TestCourse.h"
#include "Theme.h"
#include "Ui.h"
#include "WindowLayout.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The window's look for the length of a test.
struct StyledApp {
    StyledApp() { qApp->setStyleSheet(Theme::styleSheet()); }
    ~StyledApp() { qApp->setStyleSheet(QString()); }
};

int lightness(QRgb c) {
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// The pixels of `rect` that differ clearly from its most common colour,
// the background: the glyphs drawn there.
QRect inkBounds(const QImage& image, const QRect& rect, int* contrast = nullptr) {
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    QRect ink;
    int best = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const int d = std::abs(lightness(image.pixel(x, y)) - lightness(background));
            best = std::max(best, d);
            if (d > 60) ink |= QRect(x, y, 1, 1);
        }
    if (contrast) *contrast = best;
    return ink;
}

TEST(SmallControls, ThePassMarkArrowShowsAWholeTriangle) {
    TestCourse course;
    StyledApp styled;
    Window w(course);
    QTest::mouseClick(w.form->modes()->tab(8), Qt::LeftButton);
    auto* arrow = w.named<QPushButton>("Command29");
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->isVisible());
    EXPECT_EQ(arrow->text(), QString::fromUtf8("\u25BE"));
    const QImage image = arrow->grab().toImage();
    // Inside the border: the glyph, not the frame.
    const QRect inside = image.rect().adjusted(2, 2, -2, -2);
    const QRect ink = inkBounds(image, inside);
    // A clipped glyph leaves a dot of a pixel or two.
    EXPECT_GE(ink.width(), 5) << ink.width() << "x" << ink.height();
    EXPECT_GE(ink.height(), 3) << ink.width() << "x" << ink.height();
}

TEST(SmallControls, TheBookChoosersHighlightedEntryIsReadable) {
    TestCourse course;
    StyledApp styled;
    Window w(course);
    QComboBox* books = w.form->chooser()->Combo1();
    books->showPopup();
    QAbstractItemView* view = books->view();
    ASSERT_TRUE(view->isVisible());
    const QModelIndex second = view->model()->index(1, 0);
    view->setCurrentIndex(second);
    view->selectionModel()->select(second, QItemSelectionModel::ClearAndSelect);
    QCoreApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    const QRect row = view->visualRect(second).intersected(image.rect());
    ASSERT_FALSE(row.isEmpty());
    int contrast = 0;
    const QRect ink = inkBounds(image, row, &contrast);
    EXPECT_GT(contrast, 120) << "the highlighted entry's text does not stand out";
    EXPECT_GT(ink.width(), 20) << "no text drawn in the highlighted entry";
    books->hidePopup();
}

// The results panel opens with the focus in the typing box, where the
// learner goes on typing: the panel must leave that box in view.
TEST(SmallControls, TheResultsPanelLeavesTheTypingBoxInView) {
    for (const QSize& screen : {QSize(1280, 800), QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(screen.width());
        TestCourse course;
        Window w(course);
        // The window as start-up lays it out for such a screen (a 40 pixel taskbar).
        const QRect whole(QPoint(0, 0), screen);
        const QSize size = windowTwips(whole, whole.adjusted(0, 0, 0, -40));
        tcp(w.form->windowLayout(), size.width(), size.height());
        QTest::mouseClick(w.form->modes()->tab(8), Qt::LeftButton);
        QPlainTextEdit* text2 = w.form->panels()->Text2;
        w.named<QPushButton>("Command28")->click();
        QWidget* panel = w.form->panels()->Picture8;
        ASSERT_TRUE(panel->isVisible());
        const QRect box(text2->mapTo(panel->parentWidget(), QPoint(0, 0)), text2->size());
        EXPECT_FALSE(panel->geometry().intersects(box))
            << "panel " << panel->y() << "+" << panel->height() << ", box " << box.y();
        EXPECT_GE(panel->y(), 0);
        EXPECT_EQ(QApplication::focusWidget() == text2 || w.form->focusWidget() == text2, true);
    }
}

} // namespace
