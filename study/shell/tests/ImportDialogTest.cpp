// The import dialog driven with clicks, and an import through the real study
// window: the new lesson is selected and loaded. The import itself runs in
// the sound module, loaded from the build's program folder.
#include "ImportDialog.h"
#include "LessonChooser.h"
#include "Material.h"
#include "MediaLibrary.h"
#include "SentencePresenter.h"
#include "TestCourse.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The import runs in the sound module, loaded as the program loads it.
[[maybe_unused]] const bool modulePath =
    (MediaLibrary::setModulePath(QStringLiteral(SPOKEN_MEDIA_MODULE)), true);

// A recording of four sentences and its transcript, made once.
struct Recording {
    // The directory lives as long as the static Recording, so the audio and transcript stay on
    // disk for every test in the file.
    QTemporaryDir dir;
    Material material;
    QString audio, transcript;
    // Builds four sentences from seed 9, writes them as a WAV file, and writes the transcript with
    // one sentence per line, in the order the sentences are spoken.
    Recording() {
        MaterialOptions o;
        o.sentences = 4;
        o.seed = 9;
        material = makeMaterial(o);
        audio = dir.filePath("story.wav");
        writeMaterialWav(material, audio);
        transcript = dir.filePath("story.txt");
        QFile f(transcript);
        f.open(QIODevice::WriteOnly);
        f.write(material.sentences.join("\n").toUtf8());
    }
};

// Built on the first call and shared by all later tests; the test that writes broken.srt puts that
// file in the same directory.
Recording& recording() {
    static Recording r;
    return r;
}

// The book and the title are set directly, while the audio and text paths are typed key by key
// into their edits.
void fill(ImportDialog& d, const QString& audio, int kind, const QString& text, const QString& book,
          const QString& title) {
    QTest::keyClicks(d.audioEdit(), audio);
    d.kindChooser()->setCurrentIndex(kind);
    QTest::keyClicks(d.textEdit(), text);
    // Chinese is typed through an input method; the test puts it in directly.
    d.bookChooser()->setCurrentText(book);
    d.titleEdit()->insert(title);
}

// The book is new, so the signal reports lesson 1 for it, and its list file holds just the one
// title between carets.
TEST(ImportDialog, ImportsIntoANewBookWithClicks) {
    TestCourse course;
    ASSERT_TRUE(recording().material.ok) << recording().material.error.toStdString();
    ImportDialog d(ProgramFolder(course.dir.path()), course.book);
    d.show();
    fill(d, recording().audio, ImportDialog::Transcript, recording().transcript, "我的书", "故事");
    QSignalSpy imported(&d, &ImportDialog::imported);
    QTest::mouseClick(d.startButton(), Qt::LeftButton);
    // This is checked right after the click and before any wait, so the button must be disabled as
    // soon as the import starts.
    EXPECT_FALSE(d.startButton()->isEnabled()); // inputs wait while it runs
    ASSERT_TRUE(imported.wait(120000)) << d.messageLabel()->text().toStdString();
    EXPECT_EQ(imported.first().at(0).toString(), "我的书");
    EXPECT_EQ(imported.first().at(1).toInt(), 1);
    EXPECT_EQ(d.progressBar()->value(), 100);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(course.read("\\SETTING\\BookList\\我的书.dat"), "^故事^");
}

// The broken timestamp is on the sixth line of the file (1, the first timing line, Fine., blank,
// 2, the bad timing line), and the message must name that line.
TEST(ImportDialog, FaultsAreShownInPlainWordsWithTheirLine) {
    TestCourse course;
    const QString srt = recording().dir.filePath("broken.srt");
    QFile f(srt);
    f.open(QIODevice::WriteOnly);
    f.write("1\n00:00:01,000 --> 00:00:02,000\nFine.\n\n2\n00:00:0x,000 --> 00:00:03,000\nNo.\n");
    f.close();
    ImportDialog d(ProgramFolder(course.dir.path()), course.book);
    d.show();
    fill(d, recording().audio, ImportDialog::Subtitles, srt, course.book, "坏字幕");
    QSignalSpy finished(d.runner(), &ImportRunner::finished);
    QTest::mouseClick(d.startButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(d.messageLabel()->text().contains("broken.srt:6:"))
        << d.messageLabel()->text().toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.startButton()->isEnabled());
    // The failed import leaves the course book's list as it was, with its three lessons.
    EXPECT_EQ(course.read("\\SETTING\\BookList\\" + course.book + ".dat"),
              QString::fromUtf8("^第1课 问候^第2课 介绍^第3课 天气^"));

    // A book name that cannot name a folder is refused before anything runs.
    d.bookChooser()->setCurrentText("a/b");
    // The runner is never started for a book name with a slash, so the refusal comes from the
    // dialog itself.
    QTest::mouseClick(d.startButton(), Qt::LeftButton);
    EXPECT_FALSE(d.runner()->isRunning());
    EXPECT_TRUE(d.messageLabel()->text().contains("书本名不可用"));
}

TEST(ImportDialog, CancelStopsTheImportAndWritesNothing) {
    TestCourse course;
    ImportDialog d(ProgramFolder(course.dir.path()), course.book);
    d.show();
    fill(d, recording().audio, ImportDialog::Transcript, recording().transcript, "取消的书", "x");
    QSignalSpy finished(d.runner(), &ImportRunner::finished);
    QTest::mouseClick(d.startButton(), Qt::LeftButton);
    // Cancel is pressed right after start, while the import is still running.
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(QFile::exists(course.path("\\SETTING\\BookList\\取消的书.dat")));
    EXPECT_TRUE(d.isVisible()); // the first press cancels, the second closes
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
}

// The transcript has 3 of the 12 spoken sentences, so the import finishes and emits imported but
// keeps the dialog open with a warning, and relabels cancel as 关闭.
TEST(ImportDialog, WarningsStayOnScreenAfterTheImport) {
    TestCourse course;
    MaterialOptions o;
    o.sentences = 12;
    o.seed = 10;
    const Material m = makeMaterial(o);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    QTemporaryDir dir;
    const QString audio = dir.filePath("long.wav");
    writeMaterialWav(m, audio);
    const QString text = dir.filePath("part.txt");
    QFile f(text);
    f.open(QIODevice::WriteOnly);
    f.write(m.sentences.mid(0, 3).join("\n").toUtf8()); // a quarter of what is said
    f.close();
    ImportDialog d(ProgramFolder(course.dir.path()), course.book);
    d.show();
    fill(d, audio, ImportDialog::Transcript, text, course.book, "part");
    QSignalSpy imported(&d, &ImportDialog::imported);
    QTest::mouseClick(d.startButton(), Qt::LeftButton);
    ASSERT_TRUE(imported.wait(120000)) << d.messageLabel()->text().toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.messageLabel()->text().contains("is it the whole text?"))
        << d.messageLabel()->text().toStdString();
    EXPECT_EQ(d.cancelButton()->text(), "关闭");
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
}

// The three study books come first in a fixed order, then the rest; Alpha 9 before Alpha 10 means
// the numbers are compared by value, since a plain text sort would put Alpha 10 first.
TEST(ImportDialog, TheBookChooserListsTheStudyBooksThenEveryOtherBookSorted) {
    TestCourse course;
    course.write("\\SETTING\\BookList\\Zeta.dat", "^z^");
    course.write("\\SETTING\\BookList\\Alpha 10.dat", "^a^");
    course.write("\\SETTING\\BookList\\Alpha 9.dat", "^a^");
    Window w(course);
    QStringList items;
    for (int i = 0; i < w.form->chooser()->Combo1()->count(); ++i)
        items << w.form->chooser()->Combo1()->itemText(i);
    EXPECT_EQ(items, (QStringList{"英语900句", "新英语900句", "英语口语900句", "Alpha 9",
                                  "Alpha 10", "Zeta"}));
}

// Importing into the current book adds a fourth lesson: the list grows to 4 rows, row 3 (counting
// from 0) is selected, and the sound opened is 4.mp3 in that book's folder.
TEST(ImportDialog, AnImportThroughTheWindowSelectsAndLoadsTheNewLesson) {
    TestCourse course;
    Window w(course);
    auto* action = w.form->chooser()->List1()->findChild<QAction*>("ImportAction");
    ASSERT_TRUE(action);
    action->trigger();
    auto* d = w.form->findChild<ImportDialog*>();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->bookChooser()->currentText(), course.book); // the current book is offered
    fill(*d, recording().audio, ImportDialog::Transcript, recording().transcript, course.book,
         "第4课 故事");
    QSignalSpy imported(d, &ImportDialog::imported);
    QTest::mouseClick(d->startButton(), Qt::LeftButton);
    ASSERT_TRUE(imported.wait(120000)) << d->messageLabel()->text().toStdString();
    EXPECT_EQ(w.form->chooser()->Combo1()->currentText(), course.book);
    EXPECT_EQ(w.form->chooser()->List1()->count(), 4);
    EXPECT_EQ(w.form->chooser()->List1()->currentRow(), 3);
    EXPECT_EQ(w.named<QLabel>("Label7_20")->text(), "第4课 故事");
    // The presenter shows the first sentence of the recording, so the new lesson is loaded, not
    // just listed.
    EXPECT_EQ(w.form->presenter()->Label1->text(), recording().material.sentences[0]);
    EXPECT_TRUE(
        w.engine->calls.contains("open:" + course.path("\\Sound\\" + course.book + "\\4.mp3")));
    // The book choice's delayed load of lesson 1 is not pending.
    EXPECT_FALSE(w.form->chooser()->Timer3()->isActive());
}

} // namespace
