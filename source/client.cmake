# Scene view, application shell and user interface.
set(BRACKWATER_CLIENT_SOURCES
  imgui_impl_unigine.cpp
  scene_assets.cpp)
