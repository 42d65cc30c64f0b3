/*
 * XORs the start of a buffer or file with a repeatable key stream. Both head functions limit the
 * length and leave the work to ScrambleBytes.
 */
#include "project/Scramble.h"

#include "platform/VbRandom.h"
#include "project/BuildConfig.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace basPubicSubs {

void ScrambleBytes(char* data, int64_t n)
{
    platform::VbRandom& rnd = platform::SharedRandom();
    // Without this call the keys would depend on earlier draws. The generator is shared, so its
    // other users also continue from this sequence.
    rnd.Rnd(static_cast<float>(BuildConfig::ScrambleSeed)); // the reseeding value is not used
    for (int64_t i = 0; i < n; ++i) {
        // A value of 0.5 gives key 128.
        const auto key = static_cast<uint8_t>(std::floor(rnd.Next() * 256.0f));
        data[i] = static_cast<char>(static_cast<uint8_t>(data[i]) ^ key);
    }
}

void ScrambleBufferHead(QByteArray& buffer)
{
    const int64_t n = std::min<int64_t>(buffer.size(), BuildConfig::ResourceHeadLength);
    if (n > 0)
        ScrambleBytes(buffer.data(), n);
}

bool ScrambleFileHead(const QString& path, const QString& password)
{
    if (password != BuildConfig::DefaultScramblePassword)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const int64_t n = std::min<int64_t>(file.size(), BuildConfig::StubHeadLength);
    if (n <= 0)
        return false;
    QByteArray head = file.read(n);
    // A short read ends here, before anything is written.
    if (head.size() != n)
        return false;
    ScrambleBytes(head.data(), n);
    return file.seek(0) && file.write(head) == n && file.flush();
}

} // namespace basPubicSubs
