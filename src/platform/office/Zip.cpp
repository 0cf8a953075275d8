/*
 * Forwards libzip calls through a table of function pointers obtained from the module at first
 * use. loaded() keeps that table or the load error, which open() and unavailable() consult. The
 * other calls rely on open() having succeeded, because calls() dereferences the table unchecked.
 */
#include "Zip.h"

#include "Modules.h"

namespace ksb::zip {

namespace {

struct Loaded {
    const Calls *calls = nullptr;
    QString error;
};

const Loaded &loaded()
{
    // Runs once, even with several threads calling; a failed load is kept as well and not retried.
    static const Loaded once = [] {
        Loaded l;
        l.calls = rtl::moduleCalls<Calls, decltype(&ksb_office_zip)>("libksb_office.so", "ksb_office_zip", &l.error);
        return l;
    }();
    return once;
}

const Calls &calls()
{
    return *loaded().calls;
}

} // namespace

QString unavailable()
{
    return loaded().error;
}

zip_t *open(const char *path, int flags, int *error)
{
    if (!loaded().calls) {
        // Only a general code; the reason itself comes from unavailable().
        if (error)
            *error = ZIP_ER_INTERNAL;
        return nullptr;
    }
    return calls().open(path, flags, error);
}

void discard(zip_t *archive)
{
    // The null test comes before calls(), so discarding after a failed open() never touches a
    // missing table.
    if (archive)
        calls().discard(archive);
}

zip_int64_t get_num_entries(zip_t *archive, zip_flags_t flags)
{
    return calls().get_num_entries(archive, flags);
}

void stat_init(zip_stat_t *st)
{
    calls().stat_init(st);
}

int stat_index(zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t *st)
{
    return calls().stat_index(archive, index, flags, st);
}

int file_get_external_attributes(zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t *opsys,
                                 zip_uint32_t *attributes)
{
    return calls().file_get_external_attributes(archive, index, flags, opsys, attributes);
}

zip_file_t *fopen_index(zip_t *archive, zip_uint64_t index, zip_flags_t flags)
{
    return calls().fopen_index(archive, index, flags);
}

zip_int64_t fread(zip_file_t *file, void *buffer, zip_uint64_t length)
{
    return calls().fread(file, buffer, length);
}

int fclose(zip_file_t *file)
{
    // A null file counts as closed: 0 is libzip's success value.
    return file ? calls().fclose(file) : 0;
}

} // namespace ksb::zip
