#The match connection, the main - thread mailbox and the game state.
set(BRACKWATER_GAME_SOURCES main_thread_mailbox.cpp connection.cpp sent_pings.cpp game.cpp)
