#pragma once

// Reading zip archives with libzip, which sits in the program module libksb_office.so
// (loaded with the first archive or workbook), so the program does not load it at start.
// The functions keep libzip's names and arguments; this header uses libzip's types only.
// When the module cannot be loaded, open() gives no archive and unavailable() says why.

#include <zip.h>

#include <QString>

namespace ksb::zip {

// The libzip functions the module hands out.
struct Calls {
    // sizeof(Calls) as the module was built: a module of another build is not used.
    unsigned size;
    zip_t *(*open)(const char *path, int flags, int *error);
    void (*discard)(zip_t *archive);
    zip_int64_t (*get_num_entries)(zip_t *archive, zip_flags_t flags);
    void (*stat_init)(zip_stat_t *st);
    int (*stat_index)(zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t *st);
    int (*file_get_external_attributes)(zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t *opsys,
                                        zip_uint32_t *attributes);
    zip_file_t *(*fopen_index)(zip_t *archive, zip_uint64_t index, zip_flags_t flags);
    zip_int64_t (*fread)(zip_file_t *file, void *buffer, zip_uint64_t length);
    int (*fclose)(zip_file_t *file);
};

// Why archives cannot be read: the module's load error (empty when it loaded).
QString unavailable();

// These are only reached with an archive that open() gave, so with the module loaded.
zip_t *open(const char *path, int flags, int *error);
void discard(zip_t *archive);
zip_int64_t get_num_entries(zip_t *archive, zip_flags_t flags);
void stat_init(zip_stat_t *st);
int stat_index(zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t *st);
int file_get_external_attributes(zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t *opsys,
                                 zip_uint32_t *attributes);
zip_file_t *fopen_index(zip_t *archive, zip_uint64_t index, zip_flags_t flags);
zip_int64_t fread(zip_file_t *file, void *buffer, zip_uint64_t length);
int fclose(zip_file_t *file);

} // namespace ksb::zip

// The module's factory.
extern "C" const ksb::zip::Calls *ksb_office_zip();
