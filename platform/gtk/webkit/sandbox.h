// The sandbox of the web engine's content processes: WebKit runs each web
// process under bubblewrap, in namespaces of its own that hold no user file,
// so that a page that breaks the engine reaches nothing of the user's.
#pragma once

#include <webkit2/webkit2.h>

namespace gtk {

// Turns the sandbox on for Context, which must not have started a web process
// yet, when this machine can start it. Where it cannot (no bubblewrap or D-Bus
// proxy installed, or namespaces refused), says so once on standard error and
// leaves it off: pages still show.
void EnableWebSandbox(WebKitWebContext* Context);

// Removes what the sandbox launcher left in the user's runtime directory for
// this process's web processes (a description of each sandbox, for desktop
// portals, which the web content is given no access to). Called once the web
// processes are gone: the tool leaves no files behind.
void ForgetWebSandboxes();

}  // namespace gtk
