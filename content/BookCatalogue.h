#pragma once

#include "ProgramFolder.h"

#include <QStringList>

// The books a chooser offers: the three study books first, in their order,
// then every other book that has a lesson list in the program folder, sorted
// (a learner's own imported books among them).
QStringList bookCatalogue(const ProgramFolder& folder);
