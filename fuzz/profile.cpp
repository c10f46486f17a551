// The INI document and the profile reads and writes on arbitrary text.
#include "FuzzHome.h"

#include <platform/IniDocument.h>
#include <platform/ProfileFile.h>

using picbook::IniDocument;
using picbook::ProfileFile;
using picbook::fuzz::broken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    picbook::fuzz::ensureEnvironment();
    picbook::fuzz::InputReader in(data, size);
    const QString section = in.text(16);
    const QString key = in.text(16);
    const QString value = in.text(32);
    const QByteArray text = in.rest();

    // The document keeps every byte it does not change.
    const IniDocument doc = IniDocument::parse(text);
    if (doc.serialize() != text)
        broken("an unchanged document serializes to its own bytes");
    for (const QString &name : doc.sectionNames())
        (void)doc.entries(name);
    (void)doc.value(section, key);

    const QString path = picbook::fuzz::writeFile(QStringLiteral("profile.ini"), text);
    (void)ProfileFile::readValue(path, section, key);
    (void)ProfileFile::readSection(path, section);
    if (ProfileFile::writeValue(path, section, key, value)) {
        // What was written reads back (as a read gives it), and the other
        // sections are still there.
        const auto back = ProfileFile::readValue(path, section, key);
        if (!back || *back != ProfileFile::readableValue(value.trimmed()))
            broken("a written profile value reads back",
                   section + QLatin1Char('/') + key + QLatin1Char('=') + value);
        const IniDocument after = IniDocument::parse(picbook::fuzz::readFile(path));
        for (const QString &name : doc.sectionNames())
            if (!after.sectionNames().contains(name, Qt::CaseInsensitive))
                broken("a write keeps the other sections", name);
    }
    return 0;
}
