/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * A name server that does not answer, for the programs that link this file: their
 * getaddrinfo() of kHangingHost waits until the test releases it (or 20 s have gone);
 * every other name resolves as usual.
 */
#ifndef HANGING_RESOLVER_H
#define HANGING_RESOLVER_H


namespace HangingResolver {

extern const char* const kHangingHost;

// True while a resolution of kHangingHost waits.
bool IsResolving();
// Lets every resolution of kHangingHost fail, now and from now on.
void Release();

}	// namespace HangingResolver


#endif	// HANGING_RESOLVER_H
