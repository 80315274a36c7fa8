package kavelund.standin;

import java.time.Instant;
import java.util.List;
import java.util.Map;

/** Pasted text and uploaded files added to the knowledge base (counted, not indexed). */
final class IngestRoutes {
    private IngestRoutes() {}

    static final int CHUNK_CHARS = 500;

    static void register(Router r, State s) {
        r.add("POST", "/v1/connectors/upload/ingest", req -> text(s, req.jsonObject()));
        r.add("POST", "/v1/connectors/upload/ingest/files", req -> files(s, req));
    }

    private static Reply text(State s, Map<String, Object> body) {
        if (!(body.get("content") instanceof String content) || content.isBlank()) {
            return Reply.detail(422, "content must be a non-empty text");
        }
        Object title = body.get("title");
        if (title != null && !(title instanceof String)) return Reply.detail(422, "title must be a text");
        long chunks = chunksOf(content.length());
        record(s, chunks, 1);
        return Reply.json(Json.obj("chunks_added", chunks, "title", title == null ? "" : title));
    }

    private static Reply files(State s, Request req) {
        List<Multipart.Part> parts = Multipart.parse(req);
        if (parts == null) return Reply.detail(400, "Expected a multipart/form-data body");
        long chunks = 0;
        int files = 0;
        for (Multipart.Part p : parts) {
            if (!"files".equals(p.name())) continue;
            files++;
            chunks += chunksOf(p.data().length);
        }
        if (files == 0) return Reply.detail(422, "No files provided (form part \"files\")");
        record(s, chunks, files);
        return Reply.json(Json.obj("chunks_added", chunks, "files", files));
    }

    private static long chunksOf(long length) {
        return Math.max(1, (length + CHUNK_CHARS - 1) / CHUNK_CHARS);
    }

    private static void record(State s, long chunks, int documents) {
        synchronized (s) {
            // Once something was added, the upload source holds data: it lists as
            // connected and its sync state counts the documents added.
            Connectors.Connector upload = s.connectors.get("upload");
            upload.connected = true;
            upload.chunks += chunks;
            upload.itemsSynced += documents;
            upload.itemsTotal = upload.itemsSynced;
            upload.lastSync = Instant.now().toString();
        }
    }
}
