;; Lists the functions of Clojure files as Clojure's own reader reads their forms, to count how
;; many of them the function scan finds: one line a function, FILE<TAB>LINE<TAB>NAME<TAB>KIND.
;;
;;   clojure bench/clojure_functions.clj [--parameters] FILE... > functions.tsv
;;
;; With --parameters each line has a fifth column, for bench/argument_counts.js --listing: the
;; parameters of the definition's first argument vector ("& more" one, a destructuring form
;; one), that of its first arity where it has several, or, with neither, that of the first
;; (fn [...]) inside it; 0 without any. A record's method counts its own vector, the receiver
;; included.
;;
;; What counts is what the function scan's rules count. A top-level list led by a plain word
;; that begins with "def" (defn, defn-, defmacro, defmethod, defmulti, defprotocol, deftest, def
;; ...; not defrecord nor defproject) and names something is a function unless what follows the
;; name is one value the scan reads as a single form: a vector or map without metadata and with
;; no set inside, a set of such values and atoms, or one atom of one token (a word, a word/word, a keyword,
;; a string, a one-digit number). A record's methods,
;; (defrecord Name [fields] Protocol (method [args] ...) ...), are functions named Name.method.
;; The branches of a top-level reader conditional are top-level forms too, a splice's elements
;; as well. Nothing below the top level counts: a lambda, a definition inside a let.
;;
;; Compare the lines with the start lines of the functions of folder_review_bench's RESULTS
;; file. A file the reader rejects is named on standard error.

(import '[clojure.lang LineNumberingPushbackReader LispReader$Resolver])

(def ^:private auto-ns "auto-resolved")

(def ^:private resolver
  ;; Auto-resolved keywords and syntax-quoted symbols resolve without loading their namespaces;
  ;; ::k resolves into a namespace of its own, as it is one token to the scan.
  (reify LispReader$Resolver
    (currentNS [_] (symbol auto-ns))
    (resolveClass [_ sym] sym)
    (resolveAlias [_ sym] sym)
    (resolveVar [_ sym] sym)))

(def ^:private def-word #"def[!*+\->?A-Z_a-z]*")
(def ^:private one-token-word #"[!*+\-<=>?A-Z_a-z][!*+\-0-9<=>?A-Z_a-z']*")
(def ^:private one-token-keyword #":+[!*+\-0-9<>?A-Z_a-z]+")
(def ^:private one-token-scoped #"[!*+\->?A-Z_a-z][!*+\-0-9<>?A-Z_a-z]*(/[!*+\->?A-Z_a-z][!*+\-0-9<>?A-Z_a-z]*)+")
(def ^:private complexity-words
  '#{if if-let if-not when when-let when-not unless cond case doseq dotimes loop recur for catch throw finally and or})

(defn- definition-word? [head]
  (and (symbol? head) (nil? (namespace head))
       (re-matches def-word (name head))
       (not (#{"defrecord" "defproject"} (name head)))))

(defn- user-meta [x]
  (dissoc (meta x) :line :column :end-line :end-column))

(defn- one-token-atom? [x]
  (cond
    (string? x) true
    (keyword? x) (boolean (if (= auto-ns (namespace x))
                            (re-matches one-token-keyword (str "::" (name x)))
                            (re-matches one-token-keyword (str x))))
    (symbol? x) (boolean (or (re-matches one-token-word (str x)) (re-matches one-token-scoped (str x))))
    (nil? x) true
    (boolean? x) true
    (number? x) (= 1 (count (str x)))
    :else false))

;; Inside a vector or map the scan reads a set's opener as a plain token, whose closer then ends
;; the bracket around it; a list led by a complexity word holds anything.
(defn- holds-set? [x]
  (cond
    (set? x) true
    (and (seq? x) (complexity-words (first x))) false
    (map? x) (boolean (some holds-set? (mapcat identity x)))
    (or (vector? x) (seq? x)) (boolean (some holds-set? x))
    :else false))

;; A set's elements are read token by token: any atom, but no list.
(defn- set-element? [x]
  (cond
    (seq? x) false
    (set? x) (every? set-element? x)
    (or (vector? x) (map? x)) (not (holds-set? x))
    :else true))

(defn- simple-value? [x]
  (cond
    (seq? x) false
    (seq (user-meta x)) false
    (set? x) (every? set-element? x)
    (or (vector? x) (map? x)) (not (holds-set? x))
    :else (one-token-atom? x)))

(defn- definition-name [x]
  (cond
    (symbol? x) (name x)
    (reader-conditional? x) (let [branches (:form x)] (some-> (second branches) definition-name))
    :else nil))

(defn- line-of [form] (:line (meta form)))

(def ^:private with-parameters (= "--parameters" (first *command-line-args*)))

(defn- vector-parameters [v] (- (count v) (count (filter #(= '& %) v))))

;; The first argument vector of a definition's forms after its name: its own, its first arity's.
(defn- own-vector [more]
  (or (some #(when (vector? %) %) more)
      (some #(when (and (seq? %) (vector? (first %))) (first %)) more)))

(defn- first-fn-vector [form]
  (cond
    (and (seq? form) (= 'fn (first form)))
    (let [[_ a b] form] (cond (vector? a) a (vector? b) b :else (some first-fn-vector (rest form))))
    (or (seq? form) (vector? form)) (some first-fn-vector form)
    (map? form) (some first-fn-vector (mapcat identity form))
    :else nil))

(defn- parameters [form]
  (let [[_ nm & more] form
        v (if (vector? nm) nm (or (own-vector more) (first-fn-vector more)))]
    (if v (vector-parameters v) 0)))

(defn- emit [file form name kind]
  (println (str file "\t" (line-of form) "\t" name "\t" kind
                (when with-parameters (str "\t" (parameters form))))))

(defn- record-methods [file form]
  (let [[_ record-name fields & members] form]
    (when (and (symbol? record-name) (vector? fields))
      (doseq [member members :when (and (seq? member) (symbol? (first member)))]
        (emit file member (str (name record-name) "." (name (first member))) "method")))))

(declare top-level)

(defn- branches [file rc]
  (let [forms (take-nth 2 (rest (:form rc)))]
    (doseq [f forms]
      (if (and (:splicing? rc) (vector? f))
        (doseq [g f] (top-level file g))
        (top-level file f)))))

(defn- top-level [file form]
  (cond
    (reader-conditional? form) (branches file form)
    (and (seq? form) (seq form))
    (let [[head nm & more] form]
      (cond
        (= 'defrecord head) (record-methods file form)
        (and (definition-word? head) (definition-name nm) (seq more)
             (not (and (= 1 (count more)) (simple-value? (first more)))))
        (emit file form (definition-name nm) (name head))))
    :else nil))

(defn- read-file [file]
  (with-open [r (LineNumberingPushbackReader. (clojure.java.io/reader file))]
    (binding [*reader-resolver* resolver
              *read-eval* false
              *default-data-reader-fn* (fn [_ v] v)]
      (loop []
        (let [form (read {:eof ::eof :read-cond :preserve} r)]
          (when-not (= ::eof form)
            (top-level file form)
            (recur)))))))

(doseq [file (if with-parameters (rest *command-line-args*) *command-line-args*)]
  (try
    (read-file file)
    (catch Exception e
      (binding [*out* *err*]
        (println (str "unreadable: " file ": " (.getMessage e)))))))
(flush)
