// Generates the remote-method proxies and the method tables from the catalogue.
//
//   catgen --out DIR --cols datasets.cols --records-list FILE  family.cat...
//
// A family file holds "server <Class>", "proxies <ProxyClass>..." and one method per line:
//   Name(pA: Integer; out pB: Unit.TClass; var pC: Double; pS: TStream @file): Result [DS1, DS2]
// The records list names the headers of the record classes; a class is typed in the
// proxies when one of them declares it with KSB_RECORD(Unit, Class), and reached through
// the record registry by its wire name otherwise.
//
// Writes into DIR: RemoteCatalogueTables.cpp (method and dataset tables), ProxyCalls.h/.cpp
// (one call routine per method, shared by the proxies that carry it) and one header per
// proxy class with its inline methods.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Param {
    std::string name;
    std::string dir = "In"; // In, Out, InOut, Result
    std::string type;       // catalogue type text
    std::string form;       // storage form of a stream
};

struct Method {
    std::string server;
    std::vector<std::string> proxies;
    std::string name;
    std::vector<Param> params; // result last, dir Result
    std::vector<std::string> datasets;
    std::string file;
    int line = 0;
};

struct Column {
    std::string name, type;
    int size = 0;
};

[[noreturn]] void die(const std::string &msg)
{
    std::fprintf(stderr, "catgen: %s\n", msg.c_str());
    std::exit(1);
}

std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string &s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : s) {
        if (c == '<')
            ++depth;
        if (c == '>')
            --depth;
        if (c == sep && depth == 0) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!trim(cur).empty())
        out.push_back(trim(cur));
    return out;
}

const std::set<std::string> kScalars = {"Integer", "Int64", "Double", "TDateTime", "Boolean", "string"};
const std::set<std::string> kStreams = {"TStream", "TDBXJSONStream"};

bool isObjectType(const std::string &t)
{
    return !kScalars.count(t) && !kStreams.count(t) && t != "TFDJSONDataSets" && t != "TDataSet";
}

Param parseParam(const std::string &text, const std::string &where)
{
    Param p;
    std::string s = text;
    if (s.rfind("out ", 0) == 0) {
        p.dir = "Out";
        s = s.substr(4);
    } else if (s.rfind("var ", 0) == 0) {
        p.dir = "InOut";
        s = s.substr(4);
    }
    const auto at = s.find('@');
    if (at != std::string::npos) {
        p.form = trim(s.substr(at + 1));
        s = trim(s.substr(0, at));
    }
    const auto colon = s.find(':');
    if (colon == std::string::npos)
        die(where + ": parameter without type: " + text);
    p.name = trim(s.substr(0, colon));
    p.type = trim(s.substr(colon + 1));
    if (p.type == "TDataSet" && p.dir != "In")
        die(where + ": a TDataSet travels only as an in-parameter");
    return p;
}

void parseFamily(const std::string &path, std::vector<Method> &out)
{
    std::ifstream in(path);
    if (!in)
        die("cannot read " + path);
    std::string server;
    std::vector<std::string> proxies;
    std::string line;
    int n = 0;
    const std::regex sig(R"(^(\w+)\((.*)\)(\s*:\s*([^\[]+?))?\s*(\[(.*)\])?\s*$)");
    while (std::getline(in, line)) {
        ++n;
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = path + ":" + std::to_string(n);
        if (line.rfind("server ", 0) == 0) {
            server = trim(line.substr(7));
            continue;
        }
        if (line.rfind("proxies ", 0) == 0) {
            proxies.clear();
            std::istringstream ws(line.substr(8));
            std::string w;
            while (ws >> w)
                proxies.push_back(w);
            continue;
        }
        std::smatch m;
        if (!std::regex_match(line, m, sig))
            die(where + ": not a method line: " + line);
        if (server.empty())
            die(where + ": method before the server line");
        Method meth;
        meth.server = server;
        meth.proxies = proxies;
        meth.name = m[1];
        meth.file = path;
        meth.line = n;
        for (const auto &p : split(m[2], ';'))
            meth.params.push_back(parseParam(p, where));
        if (m[4].matched) {
            Param r = parseParam("Result: " + trim(m[4]), where);
            r.dir = "Result";
            meth.params.push_back(r);
        }
        if (m[6].matched)
            for (const auto &d : split(m[6], ','))
                meth.datasets.push_back(d);
        out.push_back(meth);
    }
}

// method name + dataset name -> columns
std::map<std::string, std::vector<Column>> parseColumns(const std::string &path)
{
    std::map<std::string, std::vector<Column>> out;
    std::ifstream in(path);
    if (!in)
        die("cannot read " + path);
    std::string line, key;
    int n = 0;
    const std::regex col(R"(^(\w+):(string\((\d+)\)|memo|int32|int64|double|currency|bool|date|datetime|blob)$)");
    while (std::getline(in, line)) {
        ++n;
        if (trim(line).empty() || trim(line)[0] == '#')
            continue;
        std::istringstream ws(line);
        std::string w;
        if (line[0] != ' ' && line[0] != '\t') {
            std::string method, ds;
            ws >> method >> ds;
            key = method + " " + ds;
            if (out.count(key))
                die(path + ":" + std::to_string(n) + ": dataset listed twice: " + key);
            out[key];
        } else if (key.empty()) {
            die(path + ":" + std::to_string(n) + ": continuation without a dataset");
        }
        while (ws >> w) {
            std::smatch m;
            if (!std::regex_match(w, m, col))
                die(path + ":" + std::to_string(n) + ": bad column " + w);
            Column c;
            c.name = m[1];
            c.type = m[3].matched ? "string" : std::string(m[2]);
            c.size = m[3].matched ? std::stoi(m[3]) : 0;
            out[key].push_back(c);
        }
    }
    return out;
}

// Class name -> header file, from KSB_RECORD(Unit, Class) in the record headers.
std::map<std::string, std::string> scanRecords(const std::string &listFile)
{
    std::map<std::string, std::string> out;
    std::ifstream list(listFile);
    std::string header;
    const std::regex rec(R"(KSB_RECORD\(\s*([\w.]+)\s*,\s*(\w+)\s*\))");
    while (std::getline(list, header)) {
        header = trim(header);
        if (header.empty())
            continue;
        std::ifstream in(header);
        std::stringstream buf;
        buf << in.rdbuf();
        const std::string text = buf.str();
        for (std::sregex_iterator it(text.begin(), text.end(), rec), end; it != end; ++it)
            out[(*it)[1].str() + "." + (*it)[2].str()] = header.substr(header.find_last_of('/') + 1);
    }
    return out;
}

// The name of a method's call routine: the method name, with the server class before it
// when an earlier server class declares a method of the same name.
std::string routineName(const std::vector<Method> &methods, const Method &m)
{
    for (const auto &o : methods)
        if (o.name == m.name)
            return o.server == m.server ? m.name : m.server + "_" + m.name;
    return m.name;
}

struct Emitter {
    std::map<std::string, std::string> records; // "Unit.TClass" -> header
    std::set<std::string> includes;
    std::set<std::string> untyped;

    // The C++ class of a catalogue object type; empty for an untyped record.
    std::string recordClass(const std::string &t)
    {
        if (t == "TObject" || t == "TFDTransaction")
            return {};
        static const std::regex list(R"(TObjectList<([\w.]+)>)");
        std::smatch m;
        if (std::regex_match(t, m, list)) {
            const std::string inner = recordClass(m[1]);
            return inner.empty() ? std::string() : "ksb::datasnap::TObjectList<" + inner + ">";
        }
        auto it = records.find(t);
        if (it == records.end()) {
            untyped.insert(t);
            return {};
        }
        includes.insert(it->second);
        return t.substr(t.rfind('.') + 1);
    }

    std::string inType(const Param &p)
    {
        const std::string &t = p.type;
        const bool ref = p.dir != "In";
        if (t == "Integer")
            return ref ? "int &" : "int";
        if (t == "Int64")
            return ref ? "qint64 &" : "qint64";
        if (t == "Double")
            return ref ? "double &" : "double";
        if (t == "TDateTime")
            return ref ? "TDateTime &" : "TDateTime";
        if (t == "Boolean")
            return ref ? "bool &" : "bool";
        if (t == "string")
            return ref ? "QString &" : "const QString &";
        if (kStreams.count(t))
            return ref ? "std::unique_ptr<QIODevice> &" : "QIODevice *";
        if (t == "TFDJSONDataSets")
            return ref ? "std::unique_ptr<ksb::datasnap::TFDJSONDataSets> &" : "ksb::datasnap::TFDJSONDataSets *";
        if (t == "TDataSet")
            return "const ksb::memtable::TFDMemTable *";
        std::string cls = recordClass(t);
        if (cls.empty())
            cls = "ksb::datasnap::Record";
        return ref ? "std::unique_ptr<" + cls + "> &" : cls + " *";
    }

    std::string resultType(const Method &m)
    {
        if (m.params.empty() || m.params.back().dir != "Result")
            return "void";
        Param r = m.params.back();
        r.dir = "InOut";
        std::string t = inType(r);
        if (t.back() == '&')
            t = trim(t.substr(0, t.size() - 1));
        if (t == "QString")
            return "QString";
        return t;
    }

    // Statement that sets in-parameter i.
    std::string setter(const Param &p, int i)
    {
        const std::string n = p.name, ord = std::to_string(i);
        if (p.type == "Integer")
            return "c.setInt32(" + ord + ", " + n + ");";
        if (p.type == "Int64")
            return "c.setInt64(" + ord + ", " + n + ");";
        if (p.type == "Double")
            return "c.setDouble(" + ord + ", " + n + ");";
        if (p.type == "TDateTime")
            return "c.setDateTime(" + ord + ", " + n + ");";
        if (p.type == "Boolean")
            return "c.setBoolean(" + ord + ", " + n + ");";
        if (p.type == "string")
            return "c.setWideString(" + ord + ", " + n + ");";
        if (kStreams.count(p.type))
            return p.dir == "In" ? "c.setStream(" + ord + ", " + n + ");" : "c.setStream(" + ord + ", " + n + ".get());";
        if (p.type == "TDataSet")
            return "if (" + n + ") c.setJSONValue(" + ord + ", ksb::memtable::tableToJson(*" + n + ")); else c.setNull(" + ord + ");";
        if (p.type == "TFDJSONDataSets")
            return "setDataSets(c, " + ord + ", " + (p.dir == "In" ? n : n + ".get()") + ");";
        if (p.dir == "In")
            return "setRecord(p, c, " + ord + ", " + n + ");";
        return "setRecord(p, c, " + ord + ", " + n + ".get());";
    }

    // Expression that reads out-parameter or result i.
    std::string getter(const Param &p, int i)
    {
        const std::string ord = std::to_string(i);
        if (p.type == "Integer")
            return "c.getInt32(" + ord + ")";
        if (p.type == "Int64")
            return "c.getInt64(" + ord + ")";
        if (p.type == "Double" || p.type == "TDateTime")
            return "c.getDouble(" + ord + ")";
        if (p.type == "Boolean")
            return "c.getBoolean(" + ord + ")";
        if (p.type == "string")
            return "c.getWideString(" + ord + ")";
        if (kStreams.count(p.type))
            return "c.getStream(" + ord + ")";
        if (p.type == "TFDJSONDataSets")
            return "readDataSets(c, " + ord + ")";
        const std::string cls = recordClass(p.type);
        if (cls.empty())
            return "readAnyRecord(c, " + ord + ", QStringLiteral(\"" + wireName(p.type) + "\"))";
        return "readRecord<" + cls + ">(c, " + ord + ")";
    }

    static std::string wireName(const std::string &t)
    {
        if (t == "TObject")
            return "System.TObject";
        if (t == "TFDTransaction")
            return "FireDAC.Comp.Client.TFDTransaction";
        static const std::regex list(R"(TObjectList<([\w.]+)>)");
        std::smatch m;
        if (std::regex_match(t, m, list))
            return "System.Generics.Collections.TObjectList<" + std::string(m[1]) + ">";
        return t;
    }

    std::string paramList(const Method &m, bool withTypes)
    {
        std::string s;
        for (const auto &p : m.params) {
            if (p.dir == "Result")
                continue;
            if (!s.empty())
                s += ", ";
            s += withTypes ? inType(p) + (inType(p).back() == '&' || inType(p).back() == '*' ? "" : " ") + p.name
                           : p.name;
        }
        return s;
    }
};

std::string dsType(const std::string &t)
{
    static const std::map<std::string, std::string> m = {
        {"Integer", "Integer"},       {"Int64", "Int64"},   {"Double", "Double"},         {"TDateTime", "DateTime"},
        {"Boolean", "Boolean"},       {"string", "String"}, {"TStream", "Stream"},        {"TDBXJSONStream", "JSONStream"},
        {"TFDJSONDataSets", "DataSets"}, {"TDataSet", "DataSet"}};
    auto it = m.find(t);
    return "ksb::datasnap::DSType::" + (it == m.end() ? std::string("Object") : it->second);
}

std::string columnType(const std::string &t)
{
    static const std::map<std::string, std::string> m = {
        {"string", "String"}, {"memo", "Memo"}, {"int32", "Int32"},      {"int64", "Int64"},        {"double", "Double"},
        {"currency", "Currency"}, {"bool", "Boolean"}, {"date", "Date"}, {"datetime", "DateTime"}, {"blob", "Blob"}};
    return "ColumnType::" + m.at(t);
}

void writeIfChanged(const std::string &path, const std::string &text)
{
    std::ifstream in(path);
    std::stringstream old;
    old << in.rdbuf();
    if (in && old.str() == text)
        return;
    std::ofstream out(path);
    out << text;
    if (!out)
        die("cannot write " + path);
}

} // namespace

int main(int argc, char **argv)
{
    std::string outDir, colsFile, recordsList;
    std::vector<std::string> families;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (a == "--cols" && i + 1 < argc)
            colsFile = argv[++i];
        else if (a == "--records-list" && i + 1 < argc)
            recordsList = argv[++i];
        else
            families.push_back(a);
    }
    if (outDir.empty() || colsFile.empty() || families.empty())
        die("usage: catgen --out DIR --cols FILE [--records-list FILE] family.cat...");

    std::vector<Method> methods;
    for (const auto &f : families)
        parseFamily(f, methods);
    auto columns = parseColumns(colsFile);

    std::set<std::string> seen;
    for (const auto &m : methods)
        if (!seen.insert(m.server + "." + m.name).second)
            die(m.file + ":" + std::to_string(m.line) + ": method declared twice: " + m.name);
    for (const auto &[key, cols] : columns) {
        const std::string method = key.substr(0, key.find(' ')), ds = key.substr(key.find(' ') + 1);
        bool found = false;
        for (const auto &m : methods)
            if (m.name == method)
                for (const auto &d : m.datasets)
                    found = found || d == ds;
        if (!found)
            die(colsFile + ": columns for a dataset that no method returns: " + key);
    }

    Emitter em;
    if (!recordsList.empty())
        em.records = scanRecords(recordsList);

    // ---- tables ----
    std::ostringstream t;
    t << "// Generated from the method catalogue; do not edit.\n#include \"RemoteCatalogue.h\"\n\n"
         "namespace ksb::remote {\nnamespace {\nusing ksb::datasnap::DSParamDir;\n\n";
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const Method &m = methods[i];
        t << "constexpr ksb::datasnap::DSParamSpec P" << i << "[] = {";
        if (m.params.empty())
            t << "{\"\", DSParamDir::In, ksb::datasnap::DSType::Integer, \"\"}";
        for (const auto &p : m.params)
            t << "\n    {\"" << p.name << "\", DSParamDir::" << p.dir << ", " << dsType(p.type) << ", \""
              << (isObjectType(p.type) ? Emitter::wireName(p.type) : std::string()) << "\"},";
        t << "};\n";
        for (std::size_t d = 0; d < m.datasets.size(); ++d) {
            const auto &cols = columns[m.name + " " + m.datasets[d]];
            t << "constexpr DatasetColumn C" << i << "_" << d << "[] = {";
            if (cols.empty())
                t << "{\"\", ColumnType::String, 0}";
            for (const auto &c : cols)
                t << "{\"" << c.name << "\", " << columnType(c.type) << ", " << c.size << "},";
            t << "};\n";
        }
        if (!m.datasets.empty()) {
            t << "constexpr DatasetSpec D" << i << "[] = {";
            for (std::size_t d = 0; d < m.datasets.size(); ++d) {
                const auto n = columns[m.name + " " + m.datasets[d]].size();
                t << "{\"" << m.datasets[d] << "\", C" << i << "_" << d << ", " << n << "},";
            }
            t << "};\n";
        }
    }
    t << "\nconstexpr CatalogueMethod kMethods[] = {\n";
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const Method &m = methods[i];
        unsigned mask = 0;
        for (const auto &p : m.proxies)
            mask |= p == "TKSBServerMethodsClient" ? 1u
                    : p == "TDOSServerMethodsClient" ? 2u
                    : p == "TQuarnelMethodsClient"   ? 4u
                    : p == "TQVAuthMethodsClient"    ? 8u
                                                     : 0u;
        t << "    {\"" << m.server << "\", {\"" << m.name << "\", P" << i << ", " << m.params.size() << "}, "
          << (m.datasets.empty() ? std::string("nullptr") : "D" + std::to_string(i)) << ", " << m.datasets.size()
          << ", " << mask << "u},\n";
    }
    t << "};\n} // namespace\n\nstd::span<const CatalogueMethod> catalogueMethods()\n{\n    return kMethods;\n}\n\n"
         "} // namespace ksb::remote\n";
    writeIfChanged(outDir + "/RemoteCatalogueTables.cpp", t.str());

    // ---- call routines ----
    std::ostringstream ch, cc;
    std::ostringstream decls;
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const Method &m = methods[i];
        const std::string routine = routineName(methods, m);
        decls << em.resultType(m) << " " << routine << "(TDSProxyBase &p" << (m.params.empty() || (m.params.size() == 1 && m.params[0].dir == "Result") ? "" : ", ")
              << em.paramList(m, true) << ");\n";
        cc << em.resultType(m) << " " << routine << "(TDSProxyBase &p"
           << (m.params.empty() || (m.params.size() == 1 && m.params[0].dir == "Result") ? "" : ", ")
           << em.paramList(m, true) << ")\n{\n    auto &c = p.command(" << i << ");\n";
        for (std::size_t k = 0; k < m.params.size(); ++k) {
            const Param &pa = m.params[k];
            if (pa.dir == "In" || pa.dir == "InOut")
                cc << "    " << em.setter(pa, static_cast<int>(k)) << "\n";
        }
        for (std::size_t k = 0; k < m.params.size(); ++k)
            if (m.params[k].dir == "In" && isObjectType(m.params[k].type))
                cc << "    p.releaseArgument(" << m.params[k].name << ");\n";
        cc << "    c.ExecuteUpdate();\n";
        for (std::size_t k = 0; k < m.params.size(); ++k) {
            const Param &pa = m.params[k];
            if (pa.dir == "Out" || pa.dir == "InOut")
                cc << "    " << pa.name << " = " << em.getter(pa, static_cast<int>(k)) << ";\n";
        }
        if (!m.params.empty() && m.params.back().dir == "Result")
            cc << "    return " << em.getter(m.params.back(), static_cast<int>(m.params.size() - 1)) << ";\n";
        cc << "}\n\n";
    }
    ch << "#pragma once\n// Generated from the method catalogue; do not edit.\n// One call routine per remote "
          "method, shared by every proxy class that carries it.\n\n#include \"ProxyBase.h\"\n\nnamespace ksb::memtable {\nclass TFDMemTable;\n}\n\n";
    for (const auto &inc : em.includes)
        ch << "#include \"" << inc << "\"\n";
    ch << "\nnamespace ksb::remote::calls {\n\n" << decls.str() << "\n} // namespace ksb::remote::calls\n";
    writeIfChanged(outDir + "/ProxyCalls.h", ch.str());
    writeIfChanged(outDir + "/ProxyCalls.cpp", "// Generated from the method catalogue; do not edit.\n#include \"ProxyCalls.h\"\n#include \"TableJson.h\"\n\n"
                                               "namespace ksb::remote::calls {\n\n" + cc.str() +
                                               "} // namespace ksb::remote::calls\n");

    // ---- proxy classes ----
    const std::map<std::string, std::string> proxyHeaders = {{"TKSBServerMethodsClient", "ServerMethodsMethods.inc"},
                                                             {"TDOSServerMethodsClient", "DosServerMethodsMethods.inc"},
                                                             {"TQuarnelMethodsClient", "QuarnelMethodsMethods.inc"},
                                                             {"TQVAuthMethodsClient", "QVAuthMethodsMethods.inc"}};
    for (const auto &[proxy, file] : proxyHeaders) {
        std::ostringstream h;
        h << "// Generated from the method catalogue; do not edit. The methods of " << proxy << ",\n"
          << "// included inside its class declaration.\n";
        for (const auto &m : methods) {
            bool carried = false;
            for (const auto &p : m.proxies)
                carried = carried || p == proxy;
            if (!carried)
                continue;
            h << em.resultType(m) << " " << m.name << "(" << em.paramList(m, true) << ") { return ksb::remote::calls::"
              << routineName(methods, m)
              << "(*this" << (em.paramList(m, false).empty() ? "" : ", ") << em.paramList(m, false) << "); }\n";
        }
        writeIfChanged(outDir + "/" + file, h.str());
    }
    // ---- every bookkeeping-proxy method called once, for the stand-in's tests ----
    {
        std::ostringstream e;
        e << "// Generated from the method catalogue; do not edit. Calls every method of the\n"
             "// bookkeeping proxy once with empty arguments and hands each answer to the checker:\n"
             "//   checker(method, value) for the result and every out-parameter.\n"
             "template <class Checker>\nvoid callEveryMethod(TKSBServerMethodsClient &proxy, Checker &&checker)\n{\n";
        for (const auto &m : methods) {
            bool carried = false;
            for (const auto &p : m.proxies)
                carried = carried || p == "TKSBServerMethodsClient";
            if (!carried)
                continue;
            e << "    {\n";
            std::string args;
            for (std::size_t k = 0; k < m.params.size(); ++k) {
                const Param &pa = m.params[k];
                if (pa.dir == "Result")
                    continue;
                const std::string var = "a" + std::to_string(k);
                if (pa.dir != "In") {
                    std::string t = em.inType(pa);
                    t = trim(t.substr(0, t.size() - 1));
                    e << "        " << t << " " << var << "{};\n";
                } else if (kScalars.count(pa.type)) {
                    e << "        " << (pa.type == "string" ? std::string("QString") : trim(em.inType(pa))) << " " << var
                      << "{};\n";
                } else {
                    e << "        " << em.inType(pa) << var << " = nullptr;\n";
                }
                args += (args.empty() ? "" : ", ") + var;
            }
            const bool hasResult = !m.params.empty() && m.params.back().dir == "Result";
            e << "        " << (hasResult ? "auto r = " : "") << "proxy." << m.name << "(" << args << ");\n";
            if (hasResult)
                e << "        checker(\"" << m.name << "\", r);\n";
            for (std::size_t k = 0; k < m.params.size(); ++k)
                if (m.params[k].dir == "Out" || m.params[k].dir == "InOut")
                    e << "        checker(\"" << m.name << "\", a" << k << ");\n";
            e << "    }\n";
        }
        e << "}\n";
        writeIfChanged(outDir + "/CallEveryMethod.inc", e.str());
    }
    for (const auto &u : em.untyped)
        std::fprintf(stderr, "catgen: note: %s is not declared by a record header; reached by its wire name\n", u.c_str());
    return 0;
}
