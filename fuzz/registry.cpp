// The registry file on arbitrary bytes: reads of any key and value, and a
// write that must read back.
#include "FuzzHome.h"

#include <platform/RegistryStore.h>

using picbook::RegistryStore;
using picbook::RegRoot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    picbook::fuzz::ensureEnvironment();
    picbook::fuzz::InputReader in(data, size);
    // The modulo keeps any first byte within eight roots counted up from 0x80000000; for example,
    // byte 10 gives 0x80000002.
    const RegRoot root = RegRoot(0x80000000u + in.byte() % 8);
    const QString key = in.text(40);
    const QString name = in.text(24);
    const QString value = in.text(300);
    // Whatever bytes remain after the three texts become the registry file itself, so the store
    // parses arbitrary content.
    const QString path = picbook::fuzz::writeFile(QStringLiteral("registry.ini"), in.rest());

    RegistryStore store(path);
    (void)store.readValue(root, key, name);
    (void)store.readValue(RegRoot::LocalMachine, QStringLiteral("Software\\Brightwing\\Picbook"),
                          QStringLiteral("ProfileName"));
    // A failed write is allowed, but any write that reports success must read back exactly the
    // value written.
    if (store.writeValue(RegRoot::LocalMachine, key, name, value)) {
        const auto back = store.readValue(RegRoot::LocalMachine, key, name);
        if (!back || *back != value)
            picbook::fuzz::broken("a written registry value reads back", key + u'/' + name);
    }
    return 0;
}
