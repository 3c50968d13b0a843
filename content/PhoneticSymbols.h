#pragma once

#include <QString>

// The dictionary file is GBK, and GBK holds only a few IPA symbols (ɑ, ɡ, θ).
// Every other phonetic symbol is stored as a character of GBK's user-defined
// area (U+E000.. in Unicode, bytes AAA1.. in the file), which the text-file
// store carries both ways. This table is the one place that knows which
// character stands for which symbol; it only grows at its end, so files
// written earlier keep their meaning.
namespace PhoneticSymbols {

// IPA as it should be stored: each symbol GBK cannot hold becomes its
// user-defined character. Characters GBK holds stay as they are.
QString toStored(const QString& ipa);

// The stored phonetic text back in IPA. Text without user-defined
// characters (older dictionaries with look-alike letters) is unchanged.
QString fromStored(const QString& stored);

// True when the IPA text can be stored without loss.
bool canStore(const QString& ipa);

} // namespace PhoneticSymbols
