/*
 * Builds the study window's playback parts on a bare Form1 widget for the playback tests to drive,
 * using a FakeAudioEngine, a recording notifier and pictures from a temporary folder.
 * PlaybackRig's members are built in declaration order: the shared QApplication first, then the
 * folder, pictures, engine, player and session, each handed to the next. The widgets are created
 * in the constructor once those exist. lessonOf writes lesson text in the record format the
 * session loads, and named finds any child widget of the form by object name.
 */
#pragma once

#include "DrawnToggle.h"
#include "FakeAudioEngine.h"
#include "LessonAudioPlayer.h"
#include "Notifier.h"
#include "Pictures.h"
#include "SentencePlayback.h"
#include "SentencePresenter.h"
#include "StudyModes.h"
#include "StudyPanels.h"
#include "StudySession.h"

#include <QApplication>
#include <QFrame>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// Messages are recorded instead of shown.
struct RecordingNotifier : Notifier {
    // Each information call adds "title|text"; a message adds "|text", with an empty title part.
    QStringList shown; // "title|text"
    void information(QWidget*, const QString& title, const QString& text) override {
        shown << title + "|" + text;
    }
    void message(QWidget*, const QString& text) override { shown << "|" + text; }
};

inline int& testArgc() {
    // argc is static because QApplication keeps a reference to it for its whole life.
    static int argc = 1;
    return argc;
}

inline QApplication* testApp() {
    static char name[] = "playback_tests";
    static char* argv[] = {name, nullptr};
    // The application is created on the first call and shared by every test; later calls return
    // the same one.
    static QApplication* app = new QApplication(testArgc(), argv);
    return app;
}

// "*" record "*" ... for sentences "S1".."Sn" with times 1..n.
inline QString lessonOf(int n) {
    // Each record is English, Chinese, start, end and note separated by '#', so lessonOf(1) is
    // "*Sentence 1 here.#句子1。#1#1.5#note 1#*"; QString::arg fills both %1 markers with i.
    QString text = "*";
    for (int i = 1; i <= n; ++i)
        text += QString("Sentence %1 here.#句子%1。#%2#%3#note %1#*").arg(i).arg(i).arg(i + 0.5);
    return text;
}

// The study window's playback parts on a bare window with a fake engine.
struct PlaybackRig {
    // playerKind goes to both the player and the session; kind 2 is the default, and kind 1 keeps
    // times in milliseconds.
    explicit PlaybackRig(int playerKind = 2)
        : app(testApp()), pictures(ProgramFolder(dir.path())), player(&engine, playerKind),
          session(&player, playerKind) {
        form = std::make_unique<QWidget>();
        form->setObjectName("Form1");
        form->resize(1032, 738);
        panels = new StudyPanels(form.get(), &pictures);
        playback = new SentencePlayback(form.get(), &session, &pictures);
        presenter = new SentencePresenter(form.get(), &session, panels, &pictures, &notifier);
        // StudyModes takes two frames from the playback part, so playback must be built before it.
        modes = new StudyModes(form.get(), &session, presenter, panels, playback->Frame2(),
                               playback->Frame4());
        form->show();
    }
    SentenceCycle* cycle() { return session.cycle(); }
    // Returns nullptr when the form has no child of that name and type.
    template <typename T = QWidget> T* named(const QString& name) const {
        return form->findChild<T*>(name);
    }

    QApplication* app;
    QTemporaryDir dir;
    Pictures pictures;
    FakeAudioEngine engine;
    LessonAudioPlayer player;
    StudySession session;
    RecordingNotifier notifier;
    // Declared after session, player and notifier, so the form is destroyed before the objects its
    // parts were given pointers to.
    std::unique_ptr<QWidget> form;
    StudyPanels* panels = nullptr;
    SentencePlayback* playback = nullptr;
    SentencePresenter* presenter = nullptr;
    StudyModes* modes = nullptr;
};
