# The web-service client.
set(BRACKWATER_WEB_SOURCES
  broken_pipe_guard.cpp
  web.cpp
  web_cancellation.cpp
  web_command.cpp
  web_connection.cpp
  web_endpoint.cpp
  web_page.cpp
  web_request_watch.cpp)
