#pragma once

#include <functional>
#include <QString>

namespace ksb::ui {

// Resolves a resource-string id of the running module to its text in the user's
// language. The session library installs it once the data module exists; until then,
// and for an id it does not know, texts are empty.
using ResourceStringResolver = std::function<QString(int id)>;

void setResourceStringResolver(ResourceStringResolver resolver);
QString resourceString(int id);

} // namespace ksb::ui
