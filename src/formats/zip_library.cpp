// libzip is loaded on the first use of an archive rather than when the
// program starts, so that a start, and every run that reads no MVR or GDTF
// file, pays nothing for it or for the libraries it brings (libcrypto,
// libzstd, liblzma, libbz2). Each libzip function the program calls is
// defined here and forwards to libzip's own, found in the library when first
// called; where the library or a function cannot be found, the call throws
// formats::Refused with the reason.

#include "formats/refused.h"

#include <dlfcn.h>
#include <zip.h>

#include <string>

namespace {

// A fixed soname, so dlopen looks it up on the usual library search path.
constexpr const char* kLibrary = "libzip.so.4";

void* library()
{
    // Opened once, on the first call. RTLD_NOW binds every symbol at load, and RTLD_LOCAL keeps
    // libzip's symbols from the program's global scope. If dlopen fails, the throw leaves the
    // static uninitialised, so the next call tries again.
    static void* const handle = [] {
        void* opened = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!opened)
            throw formats::Refused{std::string("the zip library ") + kLibrary + " cannot be loaded: " + dlerror()};
        return opened;
    }();
    return handle;
}

template <typename Function>
Function resolve(const char* name)
{
    // dlsym on the handle searches libzip and its dependencies only, so it finds libzip's own
    // function and not the forward of the same name defined below.
    void* const symbol = dlsym(library(), name);
    if (!symbol)
        throw formats::Refused{std::string("the zip library ") + kLibrary + " has no " + name};
    // The pointer is cast to the exact type of the forward's own declaration, taken with decltype
    // in the macro.
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

// The function of that name in libzip, looked up once.
#define TESSARUND_LIBZIP(name) static const auto real = resolve<decltype(&name)>(#name)

extern "C" {

int zip_close(zip_t* archive)
{
    // Each forward looks up its function once, in a function-local static. C++ makes that first
    // initialisation thread-safe, and a throw there leaves it to be retried on the next call.
    TESSARUND_LIBZIP(zip_close);
    return real(archive);
}

void zip_discard(zip_t* archive)
{
    TESSARUND_LIBZIP(zip_discard);
    // A call of a void function is forwarded the same way, only without a return.
    real(archive);
}

void zip_error_fini(zip_error_t* error)
{
    TESSARUND_LIBZIP(zip_error_fini);
    real(error);
}

void zip_error_init(zip_error_t* error)
{
    TESSARUND_LIBZIP(zip_error_init);
    real(error);
}

const char* zip_error_strerror(zip_error_t* error)
{
    TESSARUND_LIBZIP(zip_error_strerror);
    return real(error);
}

int zip_fclose(zip_file_t* file)
{
    TESSARUND_LIBZIP(zip_fclose);
    return real(file);
}

// A function is looked up only when its forward is first called, so forwards never called cost no
// lookup and cannot fail.
zip_int64_t zip_file_add(zip_t* archive, const char* name, zip_source_t* source, zip_flags_t flags)
{
    TESSARUND_LIBZIP(zip_file_add);
    return real(archive, name, source, flags);
}

int zip_file_replace(zip_t* archive, zip_uint64_t index, zip_source_t* source, zip_flags_t flags)
{
    TESSARUND_LIBZIP(zip_file_replace);
    return real(archive, index, source, flags);
}

const char* zip_file_strerror(zip_file_t* file)
{
    TESSARUND_LIBZIP(zip_file_strerror);
    return real(file);
}

zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags)
{
    TESSARUND_LIBZIP(zip_fopen_index);
    return real(archive, index, flags);
}

zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t length)
{
    TESSARUND_LIBZIP(zip_fread);
    return real(file, buffer, length);
}

zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t flags)
{
    TESSARUND_LIBZIP(zip_get_num_entries);
    return real(archive, flags);
}

zip_int64_t zip_name_locate(zip_t* archive, const char* name, zip_flags_t flags)
{
    TESSARUND_LIBZIP(zip_name_locate);
    return real(archive, name, flags);
}

// Arguments are passed on unchanged, ownership of the FILE included; the forward adds no handling
// of its own.
zip_source_t* zip_source_filep_create(FILE* file, zip_uint64_t start, zip_int64_t length, zip_error_t* error)
{
    TESSARUND_LIBZIP(zip_source_filep_create);
    return real(file, start, length, error);
}

zip_t* zip_open_from_source(zip_source_t* source, int flags, zip_error_t* error)
{
    TESSARUND_LIBZIP(zip_open_from_source);
    return real(source, flags, error);
}

int zip_set_file_compression(zip_t* archive, zip_uint64_t index, zip_int32_t method, zip_uint32_t level)
{
    TESSARUND_LIBZIP(zip_set_file_compression);
    return real(archive, index, method, level);
}

// The first failure to find a function throws Refused from whichever forward was called, even one
// called from inside another libzip call.
zip_source_t* zip_source_buffer(zip_t* archive, const void* data, zip_uint64_t length, int freeWhenDone)
{
    TESSARUND_LIBZIP(zip_source_buffer);
    return real(archive, data, length, freeWhenDone);
}

zip_source_t* zip_source_buffer_create(const void* data, zip_uint64_t length, int freeWhenDone, zip_error_t* error)
{
    TESSARUND_LIBZIP(zip_source_buffer_create);
    return real(data, length, freeWhenDone, error);
}

int zip_source_close(zip_source_t* source)
{
    TESSARUND_LIBZIP(zip_source_close);
    return real(source);
}

zip_error_t* zip_source_error(zip_source_t* source)
{
    TESSARUND_LIBZIP(zip_source_error);
    return real(source);
}

// openDescriptor relies on this reaching libzip's own zip_source_free when an open fails.
void zip_source_free(zip_source_t* source)
{
    TESSARUND_LIBZIP(zip_source_free);
    real(source);
}

void zip_source_keep(zip_source_t* source)
{
    TESSARUND_LIBZIP(zip_source_keep);
    real(source);
}

int zip_source_open(zip_source_t* source)
{
    TESSARUND_LIBZIP(zip_source_open);
    return real(source);
}

zip_int64_t zip_source_read(zip_source_t* source, void* data, zip_uint64_t length)
{
    TESSARUND_LIBZIP(zip_source_read);
    return real(source, data, length);
}

int zip_source_seek(zip_source_t* source, zip_int64_t offset, int whence)
{
    TESSARUND_LIBZIP(zip_source_seek);
    return real(source, offset, whence);
}

zip_int64_t zip_source_tell(zip_source_t* source)
{
    TESSARUND_LIBZIP(zip_source_tell);
    return real(source);
}

int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat)
{
    TESSARUND_LIBZIP(zip_stat_index);
    return real(archive, index, flags, stat);
}

// The returned text belongs to libzip and is passed through unchanged.
const char* zip_strerror(zip_t* archive)
{
    TESSARUND_LIBZIP(zip_strerror);
    return real(archive);
}

}  // extern "C"
