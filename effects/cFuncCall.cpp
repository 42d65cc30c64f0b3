/*
 * Loads a library, looks up one export by name and calls it with an argument list; the module
 * stays loaded between calls, while a looked-up function serves a single call.
 */
#include "effects/cFuncCall.h"

bool cFuncCall::LibraryFile(const QString& sData)
{
    FreeLib();
    module_ = d3d::Modules().LoadLibrary(sData);
    return module_ != 0;
}

void cFuncCall::FunctionName(const QString& sData)
{
    function_ = module_ ? d3d::Modules().GetProcAddress(module_, sData) : nullptr;
}

int32_t cFuncCall::CallFunction(std::initializer_list<d3d::CallArg> FuncParams)
{
    return CallFunction(std::vector<d3d::CallArg>(FuncParams));
}

int32_t cFuncCall::CallFunction(const std::vector<d3d::CallArg>& FuncParams)
{
    // Dropped before the call, so calling again without a new FunctionName returns 0, as does a
    // lookup without a module.
    const d3d::ExportFunction* f = function_;
    function_ = nullptr;
    if (!f)
        return 0;
    for (const d3d::CallArg& a : FuncParams)
        if (!a.IsAddress())
            (void)a.ToLong(); // every number must have its 32-bit value before anything is called
    return (*f)(std::span<const d3d::CallArg>(FuncParams.data(), FuncParams.size()));
}

void cFuncCall::FreeLib()
{
    function_ = nullptr;
    if (module_ != 0)
        d3d::Modules().FreeLibrary(module_);
    module_ = 0;
}
