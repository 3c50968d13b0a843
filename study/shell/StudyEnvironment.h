#pragma once

#include "Form1.h"

class Mixer;

// The study window's environment as the program builds it: the lesson, the
// press and release clicks, the learner's recording and word recordings each
// play on a voice of the one output stream `mixer`, which opens once the
// window is shown. The mixer must outlive the window.
Form1::Environment studyEnvironment(const ProgramFolder& folder, Mixer& mixer);
