#pragma once
// Libraries of our layer that are looked up by file name and called by export name, standing
// for run-time loaded libraries: LoadLibrary, GetProcAddress and FreeLibrary over a registry.
// Our D3DX module is registered as "D3DX9_42.DLL" with the two exports the previews call.
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>

namespace d3d {

// One argument of a call by export name: an integer, a real number or an address.
class CallArg {
public:
    CallArg(int v) : kind_(Kind::Integer), integer_(v) {}
    CallArg(long v) : kind_(Kind::Integer), integer_(v) {}
    CallArg(long long v) : kind_(Kind::Integer), integer_(v) {}
    CallArg(unsigned v) : kind_(Kind::Integer), integer_(v) {}
    CallArg(double v) : kind_(Kind::Real), real_(v) {}
    CallArg(const void* p) : kind_(Kind::Address), address_(const_cast<void*>(p)) {}

    // The argument as a 32-bit signed integer: integers in range, real numbers rounded (halves
    // to even) when in range; throws std::range_error otherwise. Addresses have no 32-bit value.
    int32_t ToLong() const;
    // The address (throws std::range_error for numbers other than 0, which is the null address).
    void* Address() const;
    bool IsAddress() const { return kind_ == Kind::Address; }

private:
    enum class Kind { Integer, Real, Address };
    Kind kind_;
    int64_t integer_ = 0;
    double real_ = 0;
    void* address_ = nullptr;
};

using ExportFunction = std::function<int32_t(std::span<const CallArg>)>;

struct Module {
    std::map<QString, ExportFunction> Exports; // names compared exactly, as GetProcAddress does
};

class ModuleRegistry {
public:
    using Handle = intptr_t;

    // File names are compared without regard to case. Registering a name again replaces it.
    void Register(const QString& fileName, std::shared_ptr<const Module> module);
    void Unregister(const QString& fileName);
    bool IsRegistered(const QString& fileName) const;
    std::shared_ptr<const Module> Find(const QString& fileName) const;

    // 0 when no module has that name. Each load is one more open handle until freed.
    Handle LoadLibrary(const QString& fileName);
    bool FreeLibrary(Handle handle);
    // Null when the handle is not open or the export does not exist.
    const ExportFunction* GetProcAddress(Handle handle, const QString& exportName) const;
    // Open handles of a file name (tests check that every load is freed).
    int OpenHandles(const QString& fileName) const;

private:
    struct Open {
        QString Key;
        std::shared_ptr<const Module> Mod;
    };
    std::map<QString, std::shared_ptr<const Module>> modules_; // key: upper-case name
    std::map<Handle, Open> open_;
    Handle next_ = 0x10000000;
};

// The process's registry, holding our D3DX module under D3DXModuleName.
ModuleRegistry& Modules();
inline const QString D3DXModuleName = QStringLiteral("D3DX9_42.DLL");

// Our D3DX module, for tests that register it under other names.
std::shared_ptr<const Module> OurD3DXModule();

// Registers a module for its lifetime and removes it (restoring what it replaced) afterwards.
class ScopedModule {
public:
    ScopedModule(const QString& fileName, std::shared_ptr<const Module> module);
    ~ScopedModule();

private:
    QString name_;
    std::shared_ptr<const Module> previous_;
};

} // namespace d3d
