/*
 * Turns espeak-ng IPA into the learner's dictionary form, then into text that PhoneticSymbols can
 * store. storablePhonetics calls learnerIpa, which first strips the stress marks of one-syllable
 * words, then moves each remaining mark to the start of its syllable, and only then maps symbols
 * one by one. The mapping has to look past stress marks, because the move can put a mark inside
 * "ɚɹ". Any character that still cannot be stored falls back to an ASCII base letter or is
 * dropped.
 */
#include "PhoneticText.h"

#include "PhoneticSymbols.h"
#include "TextFileStore.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

bool isStress(QChar c) {
    return c == u'ˈ' || c == u'ˌ';
}

bool isVowel(QChar c) {
    // ː counts as a vowel so that a length mark stops the backward consonant walk in
    // stressAtSyllableStart. withoutMonosyllableStress leaves it out when it counts nuclei.
    static const QString vowels = QStringLiteral("aeiouyɑɒɔəɛɜɪʊʌæɐᵻɚɝɘɵœøɨʉː");
    return vowels.contains(c);
}

bool isBoundary(QChar c) {
    return c.isSpace() || c == u'-';
}

bool isOnset(const QString& cluster) {
    static const QSet<QString> clusters = {
        QStringLiteral("pl"),  QStringLiteral("bl"),  QStringLiteral("kl"),  QStringLiteral("ɡl"),
        QStringLiteral("fl"),  QStringLiteral("sl"),  QStringLiteral("pɹ"),  QStringLiteral("bɹ"),
        QStringLiteral("tɹ"),  QStringLiteral("dɹ"),  QStringLiteral("kɹ"),  QStringLiteral("ɡɹ"),
        QStringLiteral("fɹ"),  QStringLiteral("θɹ"),  QStringLiteral("ʃɹ"),  QStringLiteral("tw"),
        QStringLiteral("dw"),  QStringLiteral("kw"),  QStringLiteral("sw"),  QStringLiteral("sp"),
        QStringLiteral("st"),  QStringLiteral("sk"),  QStringLiteral("sm"),  QStringLiteral("sn"),
        QStringLiteral("spl"), QStringLiteral("spɹ"), QStringLiteral("stɹ"), QStringLiteral("skɹ"),
        QStringLiteral("skw"), QStringLiteral("tʃ"),  QStringLiteral("dʒ"),  QStringLiteral("pj"),
        QStringLiteral("bj"),  QStringLiteral("kj"),  QStringLiteral("mj"),  QStringLiteral("fj"),
        QStringLiteral("vj"),  QStringLiteral("hj"),  QStringLiteral("nj"),  QStringLiteral("lj"),
        QStringLiteral("tj"),  QStringLiteral("dj"),  QStringLiteral("sj"),  QStringLiteral("ɡj"),
    };
    // Any single consonant may begin a syllable except ŋ. A cluster of two or more must be in the
    // list.
    if (cluster.size() == 1) return cluster != u"ŋ";
    return clusters.contains(cluster);
}

} // namespace

QString withoutMonosyllableStress(const QString& ipa) {
    QStringList words = ipa.split(u' ');
    for (QString& w : words) {
        // A nucleus is a vowel that does not follow another vowel, so a diphthong counts once.
        // "həlˈoʊ" has the nuclei ə and o and keeps its mark; "bˈɛd" has one nucleus and loses it.
        int nuclei = 0;
        for (qsizetype i = 0; i < w.size(); ++i)
            if (isVowel(w[i]) && w[i] != u'ː' && (i == 0 || !isVowel(w[i - 1]))) ++nuclei;
        if (nuclei <= 1) w.remove(QRegularExpression(QStringLiteral("[ˈˌ]")));
    }
    return words.join(u' ');
}

QString stressAtSyllableStart(const QString& ipa) {
    QString out = ipa;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (!isStress(out[i])) continue;
        // Walk left over the consonants in front of the mark, stopping at a vowel, a blank or
        // hyphen, or another mark.
        qsizetype j = i;
        while (j > 0 && !isVowel(out[j - 1]) && !isBoundary(out[j - 1]) && !isStress(out[j - 1]))
            --j;
        qsizetype target = j; // word start: the whole cluster is the onset
        if (j > 0 && isVowel(out[j - 1])) {
            // Between two vowels the next syllable takes the longest legal onset.
            target = i;
            // k rises from the first consonant, so the first legal cluster found is the longest.
            // In "ɛkstɹˈiːm", "kstɹ" fails and "stɹ" is taken, giving "ɛkˈstɹiːm". If no cluster
            // is legal, target stays at i and the mark does not move.
            for (qsizetype k = j; k < i; ++k)
                if (isOnset(out.mid(k, i - k))) {
                    target = k;
                    break;
                }
        }
        if (target == i) continue;
        const QChar mark = out[i];
        // The mark only moves left, so after the move the character at i is a consonant and the
        // loop never meets the same mark twice.
        out.remove(i, 1);
        out.insert(target, mark);
    }
    return out;
}

QString learnerIpa(const QString& ipa) {
    static const QHash<QChar, QString> map = {
        {u'ː', QString()},
        {u'ɐ', QStringLiteral("ə")},
        {u'ɚ', QStringLiteral("ər")},
        {u'ɝ', QStringLiteral("ər")},
        {u'ᵻ', QStringLiteral("ɪ")},
        {u'ɹ', QStringLiteral("r")},
        {u'ɾ', QStringLiteral("t")},
        {u'ɬ', QStringLiteral("l")},
        {u'ɫ', QStringLiteral("l")},
        {u'ɜ', QStringLiteral("ər")},
        {u'ɒ', QStringLiteral("ɑ")},
        {u'ʔ', QString()},
        {u'ʲ', QString()},
        {u'ʰ', QString()},
        {QChar(0x0329), QString()},
        {QChar(0x032F), QString()},
    };
    const QString moved = stressAtSyllableStart(withoutMonosyllableStress(ipa));
    QString out;
    for (qsizetype i = 0; i < moved.size(); ++i) {
        const QChar c = moved[i];
        // "ɚɹ" (en-us "around") is one r sound, not two.
        qsizetype next = i + 1;
        // The look-ahead skips stress marks because the move can put one between the two sounds.
        // "ɚɹˈaʊnd" becomes "ɚˈɹaʊnd"; ɚ then gives ə and ɹ gives r, so the result is "əˈraʊnd".
        while (next < moved.size() && isStress(moved[next]))
            ++next;
        if (c == u'ɚ' && next < moved.size() && moved[next] == u'ɹ') {
            out += QStringLiteral("ə");
        } else if (const auto it = map.constFind(c); it != map.constEnd()) {
            out += *it;
        } else {
            out += c;
        }
    }
    return out;
}

QString storablePhonetics(const QString& ipa) {
    const QString learner = learnerIpa(ipa);
    QString out;
    for (QChar c : learner) {
        const QString one(c);
        if (PhoneticSymbols::canStore(one)) {
            out += one;
            continue;
        }
        // Last resort for a symbol no table holds: its base letter, if any.
        const QString base = one.normalized(QString::NormalizationForm_KD);
        // NFKD splits a composed or compatibility character into a base and marks. The first unit
        // is kept only when it is ASCII; otherwise the character is dropped entirely.
        if (!base.isEmpty() && base[0].unicode() < 0x80) out += base[0];
    }
    // The assembled text is still learner IPA. PhoneticSymbols::toStored gives the stored form,
    // which PhoneticSymbols::fromStored turns back into IPA in the tests.
    return PhoneticSymbols::toStored(out);
}
