#pragma once
// Calls an export of a run-time loaded library by name with any number of typed arguments.
// The libraries are modules of our layer (platform/D3DXModules.h), so a call is a plain function
// call: no call stub is generated.
#include "platform/D3DXModules.h"

#include <QString>
#include <initializer_list>
#include <vector>

class cFuncCall {
public:
    cFuncCall() = default;
    ~cFuncCall() { FreeLib(); }
    cFuncCall(const cFuncCall&) = delete;
    cFuncCall& operator=(const cFuncCall&) = delete;

    // Frees any library loaded before, loads sData; true when a library was loaded.
    bool LibraryFile(const QString& sData);
    // Binds the export sData of the loaded library (unbound when it does not exist).
    void FunctionName(const QString& sData);
    // Calls the bound export with the arguments in order and returns its result; 0 without a
    // bound export. The binding is cleared after every call. An argument that has no 32-bit value
    // where the export needs one throws std::range_error (the binding is cleared as well).
    int32_t CallFunction(std::initializer_list<d3d::CallArg> FuncParams);
    int32_t CallFunction(const std::vector<d3d::CallArg>& FuncParams);
    void FreeLib();

    bool HasLibrary() const { return module_ != 0; }
    bool HasFunction() const { return function_ != nullptr; }

private:
    d3d::ModuleRegistry::Handle module_ = 0;
    const d3d::ExportFunction* function_ = nullptr;
};
