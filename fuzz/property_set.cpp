// Property-set images: parsed or refused whole, and what is parsed writes back to an image that
// parses to the same bytes again.
#include "FuzzInput.h"
#include "platform/PropertySet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::PropertySet bag;
    if (!bag.SetContents(fuzz::Bytes(data, size))) {
        FUZZ_CHECK(bag.IsEmpty());
        return 0;
    }
    for (const platform::PropertySet::Entry& e : bag.Entries()) {
        (void)platform::ValueToText(e.value);
        (void)bag.Read(e.key);
    }
    const QByteArray image = bag.Contents();
    platform::PropertySet again;
    FUZZ_CHECK(again.SetContents(image));
    FUZZ_CHECK(again.Contents() == image);
    return 0;
}
