// coursekit import end to end: files written, and nothing written on a fault.
#include "AudioDecode.h"
#include "Book.h"
#include "FolderTransaction.h"
#include "Lesson.h"
#include "LessonImport.h"
#include "Material.h"
#include "TextFileStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Snapshot = QMap<QString, QByteArray>; // path -> bytes ("<dir>" for folders)

// Maps every path under root, hidden ones and subfolders included, to its bytes or "<dir>". Two
// snapshots therefore differ on any added, removed or changed file or folder. A file that cannot
// be opened is left out.
Snapshot snapshot(const QString& root) {
    Snapshot s;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (it.fileInfo().isDir())
            s.insert(path, "<dir>");
        else if (f.open(QIODevice::ReadOnly))
            s.insert(path, f.readAll());
    }
    return s;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // Parent folders are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // An ASSERT in a void helper only leaves the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A recording of six sentences with its transcript, subtitles and a folder
// that already holds one book.
class Import : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        MaterialOptions o;
        o.sentences = 6;
        o.seed = 3;
        // The speech starts after a three-second intro.
        o.introSeconds = 3;
        material = makeMaterial(o);
        ASSERT_TRUE(material.ok) << material.error.toStdString();
        wav = dir.filePath("talk.wav");
        ASSERT_TRUE(writeMaterialWav(material, wav));
        transcript = dir.filePath("talk.txt");
        QStringList lines;
        for (const QString& s : material.sentences)
            lines.append(s + " | 中文");
        // Each transcript line is "sentence | 中文", joined with CRLF breaks.
        writeFile(transcript, lines.join("\r\n").toUtf8());
        folder = dir.filePath("app");
        QDir().mkpath(folder);
        // The book Mine already has lesson "one", marked ★ in Results, with its text and a
        // placeholder mp3, so an import becomes lesson 2.
        TextFileStore::Save(folder + "/SETTING/BookList/Mine.dat", "^one^");
        TextFileStore::Save(folder + "/SETTING/Results/Mine.dat", "^★one^");
        writeFile(folder + "/book/Mine/1.dat", "*a#b#0#1##*");
        writeFile(folder + "/Sound/Mine/1.mp3", "mp3");
    }

    // Imports talk.wav with talk.txt into Mine; each test changes only what it needs.
    ImportRequest request() const {
        ImportRequest r;
        r.folder = folder;
        r.book = "Mine";
        r.audio = wav;
        r.transcript = transcript;
        return r;
    }

    // Removed with its contents when the fixture ends.
    QTemporaryDir dir;
    Material material;
    QString wav, transcript, folder;
};

TEST_F(Import, TranscriptBecomesTheNextLessonOfTheBook) {
    const ImportResult r = importLesson(request());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Lesson 1 exists, so the new one is 2.
    EXPECT_EQ(r.lessonNumber, 2);
    EXPECT_EQ(r.sentences, 6);
    // The title "talk", from the file names, is appended; in Results it is added with ☆ while the
    // existing entry keeps its ★.
    EXPECT_EQ(TextFileStore::Load(folder + "/SETTING/BookList/Mine.dat"), "^one^talk^");
    EXPECT_EQ(TextFileStore::Load(folder + "/SETTING/Results/Mine.dat"), "^★one^☆talk^");
    const std::optional<QString> text = TextFileStore::Load(folder + "/book/Mine/2.dat");
    ASSERT_TRUE(text);
    const auto parsed = Lesson::parse(*text);
    ASSERT_TRUE(std::holds_alternative<Lesson>(parsed));
    const Lesson& lesson = std::get<Lesson>(parsed);
    ASSERT_EQ(lesson.sentences.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lesson.sentences[i].English, material.sentences[i]);
        EXPECT_EQ(lesson.sentences[i].Chinese, "中文");
        // The imported edges must lie within 0.1 s of the material's known edges.
        EXPECT_NEAR(lesson.sentences[i].Start, material.truth[i].start, 0.1);
        EXPECT_NEAR(lesson.sentences[i].End, material.truth[i].end, 0.1);
    }
    QFile mp3(folder + "/Sound/Mine/2.mp3");
    ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
    // Much larger than the 3-byte placeholder, so real audio was written.
    EXPECT_GT(mp3.size(), 10000);
}

TEST_F(Import, SubtitlesAreJoinedAndSplitIntoSentences) {
    // Cue 1 holds the first sentence and half of the second; cue 2 the rest.
    const auto t = [](double s) {
        // Writes an SRT time with fixed "00:00", so it serves only for times under 60 s: 3.25
        // gives "00:00:03,250".
        const int ms = int(s * 1000);
        return QStringLiteral("00:00:%1,%2")
            .arg(ms / 1000, 2, 10, QChar('0'))
            .arg(ms % 1000, 3, 10, QChar('0'));
    };
    const QStringList second = material.sentences[1].split(' ');
    // The first three words of sentence 1 go into cue 1 after sentence 0, and the rest into cue 2;
    // the cue edges are off the true ones by up to 0.6 s.
    const QString firstHalf = second.mid(0, 3).join(' ');
    const QString secondHalf = second.mid(3).join(' ');
    QString srt;
    srt += "1\n" + t(material.truth[0].start - 0.2) + " --> " + t(material.truth[1].start + 0.6) +
           "\n" + material.sentences[0] + " " + firstHalf + "\n\n";
    srt += "2\n" + t(material.truth[1].start + 0.6) + " --> " + t(material.truth[1].end + 0.3) +
           "\n" + secondHalf + "\n\n";
    const QString path = dir.filePath("talk.srt");
    writeFile(path, srt.toUtf8());
    ImportRequest r = request();
    // With no transcript, the subtitles supply the text.
    r.transcript.clear();
    r.subtitles = path;
    r.title = "subtitled";
    const ImportResult result = importLesson(r);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const auto parsed = Lesson::parse(*TextFileStore::Load(folder + "/book/Mine/2.dat"));
    ASSERT_TRUE(std::holds_alternative<Lesson>(parsed));
    const Lesson& lesson = std::get<Lesson>(parsed);
    // Two cues that split a sentence must still give exactly the two sentences, with edges close
    // to the truth.
    ASSERT_EQ(lesson.sentences.size(), 2);
    EXPECT_EQ(lesson.sentences[0].English, material.sentences[0]);
    EXPECT_EQ(lesson.sentences[1].English, material.sentences[1]);
    EXPECT_NEAR(lesson.sentences[0].Start, material.truth[0].start, 0.05);
    EXPECT_NEAR(lesson.sentences[0].End, material.truth[0].end, 0.1);
    EXPECT_NEAR(lesson.sentences[1].Start, material.truth[1].start, 0.1);
    EXPECT_NEAR(lesson.sentences[1].End, material.truth[1].end, 0.05);
}

TEST_F(Import, GbkLrcWithOffsetAndATimedTranslation) {
    // LRC lines 300 ms early, [offset:-300] puts them right; lines carry no end.
    const auto tag = [](double s) {
        // Writes [mm:ss.cc] from centiseconds: 75.5 s is 7550 cs, written as [01:15.50].
        const int cs = int(s * 100);
        return QStringLiteral("[%1:%2.%3]")
            .arg(cs / 6000, 2, 10, QChar('0'))
            .arg(cs / 100 % 60, 2, 10, QChar('0'))
            .arg(cs % 100, 2, 10, QChar('0'));
    };
    QString lrc = "[ti:talk]\r\n[offset:-300]\r\n";
    QString srt;
    for (int i = 0; i < 6; ++i) {
        // Each tag is 0.45 s before the true start. The -300 offset moves it 0.3 s later, leaving
        // it 0.15 s early, and the start is expected within 0.05 s.
        lrc += tag(material.truth[i].start - 0.45) + material.sentences[i] + "\r\n";
        const auto t = [](double v) {
            const int ms = int(v * 1000);
            return QStringLiteral("00:%1:%2,%3")
                .arg(ms / 60000, 2, 10, QChar('0'))
                .arg(ms / 1000 % 60, 2, 10, QChar('0'))
                .arg(ms % 1000, 3, 10, QChar('0'));
        };
        // The translation cues stand at the true times and hold "第N句。".
        srt += QString::number(i + 1) + "\n" + t(material.truth[i].start) + " --> " +
               t(material.truth[i].end) + "\n第" + QString::number(i + 1) + "句。\n\n";
    }
    // The LRC is written GBK-encoded with CRLF breaks.
    writeFile(dir.filePath("talk.lrc"), Gbk::encode(lrc));
    writeFile(dir.filePath("talk.zh.srt"), srt.toUtf8());
    ImportRequest r = request();
    r.transcript.clear();
    r.subtitles = dir.filePath("talk.lrc");
    r.translation = dir.filePath("talk.zh.srt");
    r.keepCues = true;
    r.title = "lyrics";
    const ImportResult result = importLesson(r);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const auto parsed = Lesson::parse(*TextFileStore::Load(folder + "/book/Mine/2.dat"));
    ASSERT_TRUE(std::holds_alternative<Lesson>(parsed));
    const Lesson& lesson = std::get<Lesson>(parsed);
    ASSERT_EQ(lesson.sentences.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lesson.sentences[i].English, material.sentences[i]);
        // Each sentence must carry the translation cue of the same index.
        EXPECT_EQ(lesson.sentences[i].Chinese, QStringLiteral("第%1句。").arg(i + 1));
        EXPECT_NEAR(lesson.sentences[i].Start, material.truth[i].start, 0.05);
        EXPECT_NEAR(lesson.sentences[i].End, material.truth[i].end, 0.05);
    }
}

TEST_F(Import, TheSoundTrackOfAVideoIsTaken) {
    const QString video = dir.filePath("talk.mp4");
    QProcess ffmpeg;
    // Makes a video from ffmpeg's lavfi test pattern and the WAV encoded as AAC; -shortest ends it
    // with the shorter input. This needs ffmpeg on the PATH.
    ffmpeg.start("ffmpeg",
                 {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5",
                  "-i", wav, "-shortest", "-c:v", "mpeg4", "-c:a", "aac", video});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    ImportRequest r = request();
    r.audio = video;
    const ImportResult result = importLesson(r);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The title is taken from the video's base name.
    EXPECT_EQ(result.title, "talk");
    const auto parsed = Lesson::parse(*TextFileStore::Load(folder + "/book/Mine/2.dat"));
    ASSERT_TRUE(std::holds_alternative<Lesson>(parsed));
    const Lesson& lesson = std::get<Lesson>(parsed);
    ASSERT_EQ(lesson.sentences.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(lesson.sentences[i].Start, material.truth[i].start, 0.05);
    // The sound written must be an MP3 whose length is within 0.2 s of the recording's.
    const DecodedAudio mp3 = decodeAudioFile(folder + "/Sound/Mine/2.mp3", 22050);
    EXPECT_TRUE(mp3.ok && mp3.isMp3);
    EXPECT_NEAR(mp3.seconds(), material.seconds(), 0.2);
}

TEST_F(Import, ANewBookGetsItsListAndResults) {
    ImportRequest r = request();
    // A non-ASCII book name that does not exist yet.
    r.book = "新书";
    r.title = "第一课";
    const ImportResult result = importLesson(r);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.lessonNumber, 1);
    // Its list and results files are created holding only the new title.
    EXPECT_EQ(TextFileStore::Load(folder + "/SETTING/BookList/新书.dat"), "^第一课^");
    EXPECT_EQ(TextFileStore::Load(folder + "/SETTING/Results/新书.dat"), "^☆第一课^");
    EXPECT_TRUE(QFile::exists(folder + "/Sound/新书/1.mp3"));
}

// Each fault must fail, put its says fragment in the error, and leave the folder snapshot
// identical to before.
TEST_F(Import, FaultsLeaveTheFolderAsItWas) {
    const Snapshot before = snapshot(folder);
    struct Fault {
        const char* name;
        std::function<void(ImportRequest&)> change;
        const char* says;
    };
    writeFile(dir.filePath("broken.srt"),
              "1\n00:00:01,000 --> 00:00:02,000\nOk.\n\n2\nbroken --> x\nNo.\n");
    // Only blank lines, so the transcript holds no sentence.
    writeFile(dir.filePath("empty.txt"), "\r\n  \r\n");
    writeFile(dir.filePath("notaudio.mp3"), "this is not a recording");
    // Six sentences that are not the recorded ones.
    writeFile(dir.filePath("other.txt"), otherSentences(6).join("\n").toUtf8());
    // Refuses book names with a path separator, "..", a caret, a control character, or nothing at
    // all, and a title the book already has.
    const QList<Fault> faults = {
        {"unreadable audio", [&](ImportRequest& r) { r.audio = dir.filePath("notaudio.mp3"); },
         "notaudio.mp3"},
        {"missing audio", [&](ImportRequest& r) { r.audio = dir.filePath("nothing.wav"); },
         "does not exist"},
        {"broken subtitles",
         [&](ImportRequest& r) {
             r.transcript.clear();
             r.subtitles = dir.filePath("broken.srt");
         },
         "broken.srt:6:"},
        {"empty transcript", [&](ImportRequest& r) { r.transcript = dir.filePath("empty.txt"); },
         "empty.txt"},
        {"another text", [&](ImportRequest& r) { r.transcript = dir.filePath("other.txt"); },
         "other.txt:"},
        {"book with slash", [](ImportRequest& r) { r.book = "a/b"; }, "book name"},
        {"book with dots", [](ImportRequest& r) { r.book = ".."; }, "book name"},
        {"book with caret", [](ImportRequest& r) { r.book = "a^b"; }, "book name"},
        {"book with backslash", [](ImportRequest& r) { r.book = "a\\b"; }, "book name"},
        {"book with control", [](ImportRequest& r) { r.book = QString("a") + QChar(7); },
         "book name"},
        {"empty book", [](ImportRequest& r) { r.book = ""; }, "book name"},
        {"title taken", [](ImportRequest& r) { r.title = "one"; }, "already has"},
    };
    for (const Fault& f : faults) {
        // SCOPED_TRACE adds the fault's name to any failure in this iteration.
        SCOPED_TRACE(f.name);
        ImportRequest r = request();
        f.change(r);
        const ImportResult result = importLesson(r);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(f.says))) << result.error.toStdString();
        // Compared after every attempt, so a fault that leaves anything behind is caught at its
        // own case.
        EXPECT_EQ(snapshot(folder), before);
    }
}

// failAtStepForTesting makes the given write step fail. Steps are tried from 1 until an import
// succeeds, and after each failure the folder must be byte-identical to before.
TEST_F(Import, AFailureAtEveryWriteStepLeavesTheFolderByteIdentical) {
    ImportRequest r = request();
    r.book = "Fresh"; // new folders are made, too
    // Fresh is a new book, so a failed step must also leave no new folder behind, which the
    // snapshot's "<dir>" entries would show.
    for (const QString& book : {QStringLiteral("Mine"), QStringLiteral("Fresh")}) {
        r.book = book;
        const Snapshot before = snapshot(folder);
        int step = 1;
        for (;; ++step) {
            FolderTransaction::failAtStepForTesting(step);
            const ImportResult result = importLesson(r);
            // Reset before the asserts, so a failed ASSERT does not leave the next import set to
            // fail.
            FolderTransaction::failAtStepForTesting(0);
            if (result.ok) break;
            SCOPED_TRACE(step);
            ASSERT_EQ(snapshot(folder), before);
            // Bounds the loop if imports never succeed.
            ASSERT_LT(step, 30);
        }
        EXPECT_GT(step, 8); // writes and renames of four files at least
        // The folder is back as it was before the successful import's files.
        EXPECT_NE(snapshot(folder), before);
        // Undoes the Mine import by rewriting the list and results as in SetUp and removing lesson
        // 2's files, before the Fresh pass takes its own snapshot.
        if (book == "Mine") {
            TextFileStore::Save(folder + "/SETTING/BookList/Mine.dat", "^one^");
            TextFileStore::Save(folder + "/SETTING/Results/Mine.dat", "^★one^");
            QFile::remove(folder + "/book/Mine/2.dat");
            QFile::remove(folder + "/Sound/Mine/2.mp3");
        }
    }
}

TEST_F(Import, CommandLinePrintsTheLesson) {
    QProcess p;
    // COURSEKIT_PATH names the coursekit executable.
    p.start(COURSEKIT_PATH, {"import", folder, "--book", "Mine", "--audio", wav, "--transcript",
                             transcript, "--title", "by command"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Expects exit 0 and exactly this one line on standard output.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "lesson 2 of Mine: 6 sentences\n");

    QProcess wrong;
    // With neither a transcript nor subtitles given, exit code 2 is expected.
    wrong.start(COURSEKIT_PATH, {"import", folder, "--book", "Mine", "--audio", wav});
    ASSERT_TRUE(wrong.waitForFinished(60000));
    EXPECT_EQ(wrong.exitCode(), 2);
}

} // namespace
