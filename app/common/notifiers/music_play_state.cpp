#include "common/notifiers/music_play_state.h"

MusicPlayState &MusicPlayState::instance()
{
    static MusicPlayState *s = new MusicPlayState;
    return *s;
}
