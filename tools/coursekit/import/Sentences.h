#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TextLine {
    QString english;
    QString chinese;
    int line = 0; // in its file, from 1
};

// A transcript: one sentence per line, blank lines ignored; a line may be
// "English | Chinese" as in a course source. Every line is one sentence, with
// or without final punctuation (a verse, a title).
QList<TextLine> parseTranscript(const QString& text);

// A running text (a book's paragraphs, wrapped anywhere): joined and split at
// sentence ends. A blank line ends a paragraph and so a sentence. "Mr." and
// "e.g." and their kind are not ends; neither is a decimal point.
QList<TextLine> splitRunningText(const QString& text);

// The sentences of one piece of text, split as splitRunningText does.
QStringList splitSentences(const QString& text);
// Whether the text ends where a sentence ends ("." "!" "?" "…" or their
// Chinese forms, maybe followed by a closing quote or bracket).
bool endsSentence(const QString& text);
