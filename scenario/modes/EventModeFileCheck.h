#pragma once

#include <string>

#include "scenario/modes/DataModeFindFriend.h"
#include "scenario/modes/DataModeTalkTime.h"

// What the chat and the timeline need of their files beyond the record's
// shape. A file that breaks one of these is unreadable: the client refuses it
// when it reads it (the chapter's broken-file dialog, then home), and the
// content builder refuses it the same way.

// Why the record cannot be opened at all, in play or in review; empty when it
// can. A chat: every partner's `sortNum` is its position + 1 (the chat finds
// a partner's record by it), a scripted partner's last message is unread (its
// script ends only when its last message is done), and every message's
// events can be built. A timeline: a character of `charaID` 1 (the home
// feed's), every post's `linkID` names a character, every profile entry
// holds its three `category` texts, and every event list can be built.
std::string WhyUnusable(const DataModeTalkTime& data);
std::string WhyUnusable(const DataModeFindFriend& data);

// Why a record that WhyUnusable accepts cannot be played ("GameMode"), where
// the mode waits for its script to end and, in the prologue, has no exit. A
// chat needs a scripted partner. A timeline needs a list that can start, and
// every evidence event in a list that can start: a post's list can start
// when a page shows the post (some character's `pagePostsID` holds it) and,
// for `triggerType` 1, when the post has a photo to open; a comment's when a
// page shows its post; a profile entry's always.
std::string WhyUnplayable(const DataModeTalkTime& data);
std::string WhyUnplayable(const DataModeFindFriend& data);
