package kavelund.standin;

import java.util.Base64;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** Digest and its audio, screenshot analysis and speech (health and transcription). */
final class MediaRoutes {
    private MediaRoutes() {}

    private static final byte[] DIGEST_AUDIO = Wav.chime();
    private static final Pattern RANGE = Pattern.compile("bytes=(\\d*)-(\\d*)");

    static void register(Router r, State s) {
        r.add("GET", "/api/digest", req -> Reply.json(Json.obj("audio_available", true,
                "title", "Morning Digest", "duration_s", 2)));
        r.add("GET", "/api/digest/audio", MediaRoutes::audio);
        r.add("POST", "/v1/analyze-screenshot", MediaRoutes::screenshot);
        r.add("GET", "/v1/velmar/health", req -> Reply.json(Json.obj("available", true, "engine", "stand-in")));
        r.add("POST", "/v1/speech/transcribe", MediaRoutes::transcribe);
    }

    /** The WAV file, with byte ranges so that a media element can seek. */
    static Reply audio(Request req) {
        byte[] all = DIGEST_AUDIO;
        String range = req.headers.get("range");
        if (range != null) {
            Matcher m = RANGE.matcher(range.trim());
            if (m.matches() && !(m.group(1).isEmpty() && m.group(2).isEmpty())) {
                long start, end;
                if (m.group(1).isEmpty()) {
                    start = Math.max(0, all.length - Long.parseLong(m.group(2)));
                    end = all.length - 1;
                } else {
                    start = Long.parseLong(m.group(1));
                    end = m.group(2).isEmpty() ? all.length - 1 : Math.min(Long.parseLong(m.group(2)), all.length - 1);
                }
                if (start >= all.length || start > end) {
                    return Reply.empty(416).header("Content-Range", "bytes */" + all.length);
                }
                byte[] part = java.util.Arrays.copyOfRange(all, (int) start, (int) end + 1);
                return Reply.bytes(206, "audio/wav", part).header("Accept-Ranges", "bytes")
                        .header("Content-Range", "bytes " + start + "-" + end + "/" + all.length);
            }
        }
        return Reply.bytes(200, "audio/wav", all).header("Accept-Ranges", "bytes");
    }

    static Reply screenshot(Request req) throws Request.BadRequest {
        Map<String, Object> body = req.jsonObject();
        if (!(body.get("image_base64") instanceof String image) || image.isEmpty()) {
            return Reply.detail(422, "image_base64 is required");
        }
        int comma = image.indexOf(',');
        if (!image.startsWith("data:image/") || comma < 0 || !image.substring(0, comma).endsWith(";base64")) {
            return Reply.json(Json.obj("status", "failed",
                    "error", "image_base64 must be a base64 data URL of an image"));
        }
        int bytes;
        try {
            bytes = Base64.getMimeDecoder().decode(image.substring(comma + 1)).length;
        } catch (IllegalArgumentException e) {
            return Reply.json(Json.obj("status", "failed", "error", "image_base64 is not valid base64"));
        }
        String kind = image.substring("data:image/".length(), image.indexOf(';'));
        return Reply.json(Json.obj("status", "completed",
                "analysis", "Stand-in analysis of a " + kind.toUpperCase() + " screenshot of " + bytes
                        + " bytes. The layout is readable; the contrast of secondary text is low.",
                "suggestions", Json.arr("Raise the contrast of secondary text",
                        "Group related controls under one heading", "Give the main action a clear label")));
    }

    static Reply transcribe(Request req) {
        List<Multipart.Part> parts = Multipart.parse(req);
        if (parts == null) return Reply.detail(400, "Expected a multipart/form-data body");
        for (Multipart.Part p : parts) {
            if ("file".equals(p.name())) {
                if (p.data().length == 0) return Reply.detail(400, "The audio file is empty");
                return Reply.json(Json.obj("text", "This is a stand-in transcript of " + p.data().length
                        + " bytes of audio.", "language", "en"));
            }
        }
        return Reply.detail(400, "No audio file provided (form part \"file\")");
    }
}
