// The web pages the launcher opens: the suite's home page and its social pages.
#pragma once

#include <QString>

namespace velmora {

// The Romanian home page ("/ro/") when "Selected" in options.ini is exactly
// "Romanian", otherwise the general one ("/"); both on the HomePage endpoint.
QString HomePageAddress();
QString FacebookPageAddress();
QString TwitterPageAddress();

} // namespace velmora
