#pragma once
// Client libraries opened when first needed instead of linked: linked to the
// program, each (and the libraries behind it) would be loaded before the
// window could show. A backend lists the calls it makes as an X-macro of
// names without the library's prefix and gets a table of them:
//
//   #define SEV_FOO_CALLS(X) X(open) X(close)
//   struct FooLibrary { bool ok = false; SEV_FOO_CALLS(SEV_FOO_MEMBER) };
//
// with SEV_FOO_MEMBER(f) defined as SEV_RUNTIME_MEMBER(foo_, f). A table
// whose library is not installed, or lacks a call, has ok false; the backend
// then finds no device, as when no server runs.
#include <dlfcn.h>

#include <string>

namespace sev {

// Why a library could not be used: the loader's own text, or the first call
// it lacks. Both empty when it can.
struct RuntimeLibraryProblem {
    std::string loadError;
    std::string missingCall;
};

namespace detail {
inline thread_local const char *missingCall = nullptr;
}

template <typename F>
bool lookUpCall(void *library, const char *name, F &to)
{
    to = reinterpret_cast<F>(dlsym(library, name));
    if (!to)
        detail::missingCall = name;
    return to != nullptr;
}

// Opens `soname` and fills the table through `lookUpAll(handle, table)`,
// which says whether every call was found; `problem`, when given, says why
// not. The library stays open for the rest of the run: threads it started
// run its code.
template <typename Table, typename LookUpAll>
Table openRuntimeLibrary(const char *soname, LookUpAll lookUpAll, RuntimeLibraryProblem *problem = nullptr)
{
    Table table;
    void *handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (problem)
            problem->loadError = dlerror();
        return table;
    }
    detail::missingCall = nullptr;
    table.ok = lookUpAll(handle, table);
    if (!table.ok && problem && detail::missingCall)
        problem->missingCall = detail::missingCall;
    return table;
}

} // namespace sev

// A table member for the call prefix##f, named f.
#define SEV_RUNTIME_MEMBER(prefix, f) decltype(&::prefix##f) f = nullptr;
// Looks that member up in `handle`, into `table`; joined with &&.
#define SEV_RUNTIME_LOOKUP(prefix, f) &&::sev::lookUpCall(handle, #prefix #f, table.f)
