#pragma once

// The stand-in's methods behind the main menu and the user preferences: the pending
// document counters, the user's name, scale, style, language and mail settings, the mail
// providers and the colour schemes that can be downloaded.

namespace ksb::standin {

class StandinServer;

// Adds the tables these methods keep and registers their handlers.
void installShellMethods(StandinServer &server);

} // namespace ksb::standin
