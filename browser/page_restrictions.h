// What a page shown by the suite may do: no more than a form needs.
#pragma once

class QWebEnginePage;

namespace velmora {

// Pages of strangers are filled, not trusted: no plugins, no PDF viewer
// inside the page, no WebGL, no screen capture, no reading of local files
// by local pages, and every permission a page asks for (notifications,
// location, camera, microphone, screen, pointer lock, clipboard, file
// system) is refused. Downloads are cancelled in the page's profile: no
// browser of the suite saves what a page sends.
void RestrictPage(QWebEnginePage* page);

} // namespace velmora
