/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HangingResolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>


namespace {

// Replaces getaddrinfo() for the whole program, holding lookups of one name on a condition
// variable, with sLock guarding the count and the flag that the test's functions share with it.
std::mutex sLock;
std::condition_variable sChanged;
int sResolving = 0;
bool sReleased = false;

typedef int (*Resolve)(const char*, const char*, const addrinfo*, addrinfo**);

}	// namespace


namespace HangingResolver {

const char* const kHangingHost = "unanswered.invalid";


void
Release()
{
	std::lock_guard<std::mutex> lock(sLock);
	sReleased = true;
	sChanged.notify_all();
}


bool
IsResolving()
{
	std::lock_guard<std::mutex> lock(sLock);
	return sResolving > 0;
}

}	// namespace HangingResolver


extern "C" int
getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
	if (node == nullptr || strcmp(node, HangingResolver::kHangingHost) != 0) {
		// RTLD_NEXT finds the C library's function behind this one; a call by name would come back
		// here.
		static Resolve resolve = reinterpret_cast<Resolve>(dlsym(RTLD_NEXT, "getaddrinfo"));
		return resolve(node, service, hints, result);
	}
	std::unique_lock<std::mutex> lock(sLock);
	sResolving++;
	sChanged.notify_all();
	// Waiting gives up sLock, so Release() can take it. sReleased is never reset, so later lookups
	// fail at once.
	sChanged.wait_for(lock, std::chrono::seconds(20), [] { return sReleased; });
	sResolving--;
	return EAI_AGAIN;
}
