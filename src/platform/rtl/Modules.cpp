#include "Modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ksb::rtl {

namespace {

std::string programFolder()
{
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return {};
    path.resize(static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folders of the program's own run path (its DT_RUNPATH, else DT_RPATH), with
// $ORIGIN as the program's folder. Only what was linked into the program is read.
std::vector<std::string> runPathFolders(const std::string &origin)
{
    std::vector<std::string> folders;
    void *self = ::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    link_map *map = nullptr;
    if (!self || ::dlinfo(self, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_ld)
        return folders;
    ElfW(Addr) strtab = 0;
    ElfW(Xword) runpath = 0, rpath = 0;
    bool hasRunpath = false, hasRpath = false;
    for (const ElfW(Dyn) *d = map->l_ld; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_STRTAB)
            strtab = d->d_un.d_ptr;
        else if (d->d_tag == DT_RUNPATH)
            runpath = d->d_un.d_val, hasRunpath = true;
        else if (d->d_tag == DT_RPATH)
            rpath = d->d_un.d_val, hasRpath = true;
    }
    if (!strtab || (!hasRunpath && !hasRpath))
        return folders;
    // The loader relocates the table's addresses in place where the section is writable.
    if (strtab < map->l_addr)
        strtab += map->l_addr;
    std::string list = reinterpret_cast<const char *>(strtab) + (hasRunpath ? runpath : rpath);
    size_t from = 0;
    while (from <= list.size()) {
        size_t to = list.find(':', from);
        if (to == std::string::npos)
            to = list.size();
        std::string folder = list.substr(from, to - from);
        for (const char *name : {"${ORIGIN}", "$ORIGIN"}) {
            for (size_t at; (at = folder.find(name)) != std::string::npos;)
                folder.replace(at, std::char_traits<char>::length(name), origin);
        }
        // A relative folder would count from the current folder: not taken.
        if (!folder.empty() && folder.front() == '/')
            folders.push_back(folder);
        from = to + 1;
    }
    return folders;
}

LoadedModule load(const char *fileName, const char *symbol)
{
    LoadedModule module;
    const std::string origin = programFolder();
    std::vector<std::string> folders;
    if (!origin.empty())
        folders.push_back(origin);
    for (std::string &folder : runPathFolders(origin))
        folders.push_back(std::move(folder));
    QString reason = QStringLiteral("niet gevonden");
    for (const std::string &folder : folders) {
        const std::string path = folder + '/' + fileName;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        void *handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char *why = ::dlerror();
            reason = QString::fromLocal8Bit(why ? why : "onbekende fout");
            continue;
        }
        module.factory = ::dlsym(handle, symbol);
        if (module.factory)
            return module;
        reason = QStringLiteral("%1 ontbreekt in de module").arg(QLatin1String(symbol));
        ::dlclose(handle);
    }
    module.error = QStringLiteral("De programmamodule %1 kan niet geladen worden (%2); installeer het programma opnieuw.")
                       .arg(QString::fromLatin1(fileName), reason);
    return module;
}

} // namespace

const LoadedModule &loadModule(const char *fileName, const char *symbol)
{
    static std::mutex mutex;
    static std::map<std::string, LoadedModule> loaded;
    const std::lock_guard lock(mutex);
    const std::string key = std::string(fileName) + '\n' + symbol;
    auto found = loaded.find(key);
    if (found == loaded.end())
        found = loaded.emplace(key, load(fileName, symbol)).first;
    return found->second;
}

} // namespace ksb::rtl
