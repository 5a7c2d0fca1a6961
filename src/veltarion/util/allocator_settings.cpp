// The allocator's settings, read by jemalloc from this symbol of the program at start-up.
// Four arenas serve the server's queue threads as fast as one per processor does, with less
// memory held; freed pages go back to the system after a second instead of ten, so the
// resident size follows the work (a warm server holds its caches, not the peak of a batch).
// A background thread does that giving back: without it the allocator returns pages only as
// it allocates again, so a server and its analysis processes idle after a round of reviews
// kept every page the round had freed (about a hundred MB over eight processes) until the
// next round. The thread is not started here but by the processes that live on between their
// work (workers::start_returning_free_memory_in_background: the server and its analysis
// processes): a one-shot command ends before it would give anything back, and starting the
// thread and ending it again cost each one about half a millisecond (a twentieth of `vx-ide
// version`).

extern "C" {
// NOLINTNEXTLINE: the name and type are the allocator's.
extern const char* malloc_conf;
const char* malloc_conf = "narenas:4,dirty_decay_ms:1000,muzzy_decay_ms:0,background_thread:false,max_background_threads:1";
}
