/*
 * Tests the sentence helpers. splitSentences must break only at real sentence ends, never after
 * "Mr.", a decimal like "3.50", "e.g." or a single initial. endsSentence judges a single fragment.
 * parseTranscript turns input lines into TextLine records with the Chinese after a " | "
 * separator. splitRunningText joins wrapped lines before splitting and records each sentence's
 * starting line.
 */
#include "Sentences.h"

#include <gtest/gtest.h>

TEST(Sentences, SplitsAtSentenceEndsOnly) {
    EXPECT_EQ(splitSentences("Good morning, Mr. Smith. How are you? I paid 3.50 dollars, e.g. "
                             "for tea! Fine."),
              (QStringList{"Good morning, Mr. Smith.", "How are you?",
                           "I paid 3.50 dollars, e.g. for tea!", "Fine."}));
    // A closing quote after the full stop stays with the sentence it ends.
    EXPECT_EQ(splitSentences("He said \"Stop.\" Then he left."),
              (QStringList{"He said \"Stop.\"", "Then he left."}));
    // A capital initial followed by a full stop does not end the sentence.
    EXPECT_EQ(splitSentences("J. Smith wrote it."), (QStringList{"J. Smith wrote it."}));
}

TEST(Sentences, EndsSentence) {
    EXPECT_TRUE(endsSentence("It is late."));
    // Closing quote and trailing space after the question mark still count as an end.
    EXPECT_TRUE(endsSentence("Really?\" "));
    EXPECT_FALSE(endsSentence("Good morning, Mr."));
    EXPECT_FALSE(endsSentence("and then"));
}

TEST(Sentences, TranscriptLinesAreSentences) {
    const QList<TextLine> lines = parseTranscript(
        "Twinkle, twinkle, little star\r\n\r\nHow are you? | 你好吗？\nA | 甲 | note\n");
    // The blank line between the CRLF pairs yields no record, so four input lines give three.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].english, "Twinkle, twinkle, little star");
    EXPECT_EQ(lines[1].english, "How are you?");
    EXPECT_EQ(lines[1].chinese, "你好吗？");
    EXPECT_EQ(lines[1].line, 3);
    // A third " | " field is not part of the Chinese text.
    EXPECT_EQ(lines[2].chinese, "甲");
}

TEST(Sentences, RunningTextIsJoinedAndSplit) {
    const QList<TextLine> s = splitRunningText(
        "It was a bright cold day in April, and the clocks\nwere striking thirteen. Mr. Smith "
        "went\nout.\n\nA new para-\ngraph begins here");
    // Line breaks inside a paragraph become spaces, "para-" at a line end loses its hyphen, and
    // the last fragment becomes a sentence without a full stop.
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].english,
              "It was a bright cold day in April, and the clocks were striking thirteen.");
    EXPECT_EQ(s[1].english, "Mr. Smith went out.");
    EXPECT_EQ(s[2].english, "A new paragraph begins here");
    // The line is where the sentence starts: "A new para-" is the fifth input line.
    EXPECT_EQ(s[2].line, 5);
}
