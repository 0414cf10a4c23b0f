#pragma once

/* The boundary between the host executable and the app library. It is plain C so that neither
 * side depends on the other's C++ types or object layout: only the bytes of a message cross
 * (encoded as native_message_codec.h says), never pointers into the other side's objects.
 * Everything here runs on the main thread. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The one channel between host and app. */
#define KIOSK_NATIVE_CHANNEL_NAME "com.velbrook/kiosk2/native"

/* Receives the reply to one message; the bytes are valid only during the call. */
typedef void (*KioskNativeReplyFunction)(void* replyContext, const unsigned char* reply, size_t replySize);

/* Delivers one message on the named channel to the side that owns endpointContext. Unless reply
 * is NULL (the sender awaits no answer), the receiver calls it exactly once with replyContext,
 * either before returning or on a later turn of the event loop. The message bytes are valid only
 * during the call. */
typedef void (*KioskNativeSendFunction)(void* endpointContext, const char* channel,
                                        const unsigned char* message, size_t messageSize,
                                        KioskNativeReplyFunction reply, void* replyContext);

/* Where one side sends its messages to the other. */
typedef struct KioskNativeEndpoint {
    void* context;
    KioskNativeSendFunction send;
} KioskNativeEndpoint;

/* Exported by the app library. Starts the app with the process's command-line arguments (UTF-8)
 * and the endpoint through which it reaches the host; returns the endpoint through which the
 * host reaches the app. Both endpoints live as long as the process. Call once, on the main
 * thread, after the application object exists and before its event loop runs. */
KioskNativeEndpoint kioskAppStart(int argumentCount, const char* const* arguments, KioskNativeEndpoint host);

#ifdef __cplusplus
}
#endif
