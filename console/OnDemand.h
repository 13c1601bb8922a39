// A shared library opened the first time one of its functions is called
// rather than when the program starts: for the libraries only some runs need
// (the bidirectional algorithm, the PNG compressor), which would otherwise
// cost every start their loading. The library is named by its soname and
// stays loaded to the end.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace divan {

// A library the run needs that cannot be loaded or lacks a function: a fault
// of the installation, never of the data being read.
struct LibraryUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class OnDemandLibrary {
public:
    // Opens the library; a library that is not installed stops with its name.
    explicit OnDemandLibrary(const char* soname) : name_(soname) {
        handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) fail("cannot be loaded");
    }

    // The function `symbol` as a pointer of the type F (the library's own
    // declaration: decltype(&name)).
    template <class F>
    F function(const char* symbol) const {
        void* address = dlsym(handle_, symbol);
        if (!address) fail(std::string("has no function ") + symbol);
        return reinterpret_cast<F>(address);
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        const char* detail = dlerror();
        throw LibraryUnavailable("the library " + name_ + " " + why +
                                 (detail ? std::string(" (") + detail + ")" : std::string()));
    }

    std::string name_;
    void* handle_ = nullptr;
};

}  // namespace divan
