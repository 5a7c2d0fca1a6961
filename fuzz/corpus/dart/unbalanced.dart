class Router {
  final Map<String, Handler> routes = {};

  Response dispatch(Request request) {
    if (request.path.isEmpty) {
      return Response.notFound();
    }
    for (final entry in routes.entries) {
      if (entry.key == request.path && request.ok) {
        while (request.pending) {
          request.wait();
      }
    }
    do {
      request.retry();
    } while (request.failed || !request.done);
    return Response.ok();
  }

  void add(String path, Handler handler) {
    routes[path] = handler;
  }
