#pragma once
// One running editor per program folder: a second start ends before it touches anything.
#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
public:
    // Lock name derived from the program folder, so that two installations do not collide.
    explicit SingleInstance(const QString& appDir);
    // True when no other instance holds the lock; this instance then holds it until destroyed.
    bool Acquire();

private:
    std::unique_ptr<QLockFile> lock_;
};
