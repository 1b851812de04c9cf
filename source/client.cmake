# Scene view, application shell and user interface.
set(BRACKWATER_CLIENT_SOURCES
  card_vocabulary.cpp
  graphics_settings_file.cpp
  imgui_impl_unigine.cpp
  imgui_interface.cpp
  interface_sizing.cpp
  match_clock.cpp
  scene_assets.cpp
  frame_clock.cpp
  input_command_builder.cpp
  view_camera.cpp
  fps_ring.cpp
  chat_phrases.cpp
  skill_record.cpp)
