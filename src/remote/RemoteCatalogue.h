#pragma once

// The method catalogue as tables: every remote method with its server class, its
// parameters (direction and type, result last), the proxy classes that carry it and
// the named datasets of a container result with their columns. Generated from the
// catalogue files in catalogue/; the proxies, the stand-in's dispatch and the tests
// read it, so client and server agree on every signature.

#include "ServerMethodCommand.h"

#include <QStringView>

#include <span>

namespace ksb::remote {

enum class ColumnType : quint8 { String, Memo, Int32, Int64, Double, Currency, Boolean, Date, DateTime, Blob };

struct DatasetColumn {
    const char *name;
    ColumnType type;
    int size; // characters of a string column, else 0
};

struct DatasetSpec {
    const char *name;
    const DatasetColumn *columns;
    int columnCount;
};

// Proxy classes, as bits of CatalogueMethod::proxies.
enum ProxyKind : unsigned { KSBProxy = 1u, DOSProxy = 2u, QuarnelProxy = 4u, QVAuthProxy = 8u };

struct CatalogueMethod {
    const char *serverClass;
    ksb::datasnap::DSMethodSpec spec;
    const DatasetSpec *datasets;
    int datasetCount;
    unsigned proxies;

    bool hasResult() const { return spec.count > 0 && spec.params[spec.count - 1].dir == ksb::datasnap::DSParamDir::Result; }
    const ksb::datasnap::DSParamSpec *result() const { return hasResult() ? &spec.params[spec.count - 1] : nullptr; }
};

// Every method, in declaration order; a method's position is its index in the proxies.
std::span<const CatalogueMethod> catalogueMethods();

// The method of that server class and name, or nullptr.
const CatalogueMethod *findCatalogueMethod(QStringView serverClass, QStringView method);

} // namespace ksb::remote
