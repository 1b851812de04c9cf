# Scene view, application shell and user interface.
set(BRACKWATER_CLIENT_SOURCES
  card_vocabulary.cpp
  graphics_settings_file.cpp
  imgui_impl_unigine.cpp
  imgui_interface.cpp
  interface_sizing.cpp
  match_clock.cpp
  scene_assets.cpp
  skill_record.cpp)
