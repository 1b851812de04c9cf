# The web-service client.
set(BRACKWATER_WEB_SOURCES
  web.cpp
  web_command.cpp
  web_connection.cpp
  web_endpoint.cpp
  web_page.cpp)
