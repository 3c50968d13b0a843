// Alignment on small recordings of flite voices with known sentence edges.
#include "Aligner.h"
#include "Material.h"
#include "Pauses.h"
#include "Scoring.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
// Aligns the whole recording to its own sentences, snaps each span's edges to nearby pauses, and
// scores them against the material's known edges. EXPECT is used rather than ASSERT, since ASSERT
// cannot return from a function that returns a value.
EdgeScore alignAndScore(const Material& m) {
    const Alignment a = alignText(m.samples, 0, m.samples.size(), m.sentences);
    EXPECT_TRUE(a.ok) << a.error.toStdString();
    // -1 means the text never stopped matching.
    EXPECT_EQ(a.brokenAt, -1);
    std::vector<TimeSpan> raw;
    for (const AlignedSpan& s : a.spans)
        raw.push_back({s.start, s.end});
    const std::vector<TimeSpan> snapped = snapSpans(raw, PauseMap(m.samples, m.sampleRate));
    QList<FoundSpan> found;
    for (const TimeSpan& s : snapped)
        found.append({s.start, s.end});
    return scoreEdges(found, m.truth);
}
} // namespace

// Read speech with known edges under conditions that have thrown aligners.
struct EdgeCase {
    const char* name;
    MaterialOptions options;
};

class AlignmentEdges : public ::testing::TestWithParam<EdgeCase> {};

// Requires a mean edge error under 25 ms, no edge off by more than 100 ms, and no cuts.
TEST_P(AlignmentEdges, AreFoundWithinTheTargets) {
    const Material m = makeMaterial(GetParam().options);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    const EdgeScore s = alignAndScore(m);
    EXPECT_LT(s.meanErrorMs, 25);
    EXPECT_EQ(s.over100, 0);
    EXPECT_EQ(s.cuts, 0);
}

// Builds eight sentences with the given seed, then applies the case's own changes; each case has
// its own seed, so each records different material.
MaterialOptions edgeOptions(unsigned seed, const std::function<void(MaterialOptions&)>& change) {
    MaterialOptions o;
    o.sentences = 8;
    o.seed = seed;
    change(o);
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Alignment, AlignmentEdges,
    ::testing::Values(EdgeCase{"ReadSpeech", edgeOptions(5, [](MaterialOptions&) {})},
                      // Music and unrelated speech before the text are passed over.
                      EdgeCase{"MusicAndUnrelatedSpeechFirst",
                               edgeOptions(6,
                                           [](MaterialOptions& o) {
                                               o.introSeconds = 6;
                                               o.unrelatedSentences = 1;
                                           })},
                      // Long pauses do not throw the rest off.
                      EdgeCase{"LongPauses", edgeOptions(7,
                                                         [](MaterialOptions& o) {
                                                             o.minPause = 1.5;
                                                             o.maxPause = 4.0;
                                                         })}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST(Alignment, AnotherTextIsReportedWhereItBreaks) {
    MaterialOptions o;
    o.sentences = 10;
    o.seed = 8;
    const Material m = makeMaterial(o);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    // Ten unrelated sentences are aligned against the recording, and the aligner must report where
    // matching breaks.
    const Alignment a = alignText(m.samples, 0, m.samples.size(), otherSentences(10));
    EXPECT_GE(a.brokenAt, 0);
}

TEST(Alignment, ATextThatStopsMatchingIsReportedNearWhereItBreaks) {
    MaterialOptions o;
    o.sentences = 20;
    o.seed = 21;
    const Material m = makeMaterial(o);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    const Alignment a =
        alignText(m.samples, 0, m.samples.size(), m.sentences.mid(0, 10) + otherSentences(10));
    // The text switches to other sentences at index 10, and the break must be reported within two
    // sentences of it.
    EXPECT_GE(a.brokenAt, 8);
    EXPECT_LE(a.brokenAt, 12);
}

TEST(Pauses, EdgesGoToTheNearestPause) {
    const int rate = 22050;
    // Three seconds of silence at 22050 Hz.
    Samples s(size_t(rate) * 3, 0);
    // Speech from 1.0 to 2.0 s: a loud tone.
    for (size_t i = size_t(rate); i < size_t(rate) * 2; ++i)
        s[i] = int16_t(8000 * ((i / 20) % 2 ? 1 : -1));
    // The tone from 1.0 to 2.0 s is a square wave of ±8000 that switches sign every 20 samples.
    const PauseMap p(s, rate);
    // 0.7 s snaps forward to the onset at 1.0 s less the onset margin, and 2.3 s snaps back to the
    // end at 2.0 s plus the decay margin, each within 6 ms.
    EXPECT_NEAR(p.snapStart(0.7), 1.0 - PauseMap::kOnsetMargin, 0.006);
    EXPECT_NEAR(p.snapEnd(2.3), 2.0 + PauseMap::kDecayMargin, 0.006);
    // Nothing within 400 ms: the time stays.
    EXPECT_DOUBLE_EQ(p.snapStart(1.5), 1.5);
}
